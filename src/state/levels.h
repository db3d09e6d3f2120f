// The campaign's level numbering: which hunting scene holds a level, which environment that
// scene places, which level content a level copies, and which levels are special.
#pragma once

namespace levels {

/// Build indices of the launch scenes.
inline constexpr int kSplashScene = 0;
inline constexpr int kLoadingScene = 1;
inline constexpr int kMenuScene = 2;

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 40;
/// The level whose firing spot is a cart that carries the hunter along a track.
inline constexpr int kMovingSpotLevel = 19;
/// The endless arena: hunting scene 5, environment 2, no level content.
inline constexpr int kEndlessArena = 41;

/// Build index of the hunting scene holding `level` (3, 4 or 5), or -1 for a number no
/// scene holds. The endless arena opens scene 5 when `fromMenu`; "next" never reaches it.
int sceneForLevel(int level, bool fromMenu = false);
/// Environment (0, 1, 2) a hunting scene places; -1 for any other scene.
int environmentForScene(int scene);
/// Index into the level contents for a numbered level: level L uses L - 1, except that
/// level 27 uses 27 and level 28 uses 26. -1 outside 1-40.
int contentIndexForLevel(int level);
/// Levels 6, 21 and 35: extra ammunition and three scripted waves.
bool isWaveLevel(int level);

} // namespace levels
