// The sun's picture keeps depth only.
void main() {}
