#pragma once
// The polygon of a mesh nearest a point within a search box, and the point on it: the same answer
// as the mesh query's own search, found sooner where the box holds many polygons.
#include <recastnavigation/DetourNavMeshQuery.h>

namespace fl {

// Returns 0 when no polygon is in the box, and leaves `nearest` as it was.
dtPolyRef nearest_polygon(const dtNavMeshQuery& query, const float* center, const float* half_extents,
                          const dtQueryFilter& filter, float* nearest);

}  // namespace fl
