#pragma once

// The two shader scripts of the intro: the rays, drawn through the shadow
// edges of the tubes, push every vertex whose normal faces away from the
// light by `longueur` along the light direction, additively; the tubes are
// environment-mapped from their world normal.
extern const char* const kLogoRaysScript;
extern const char* const kLogoTubeScript;
