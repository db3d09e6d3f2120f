// Every key the game keeps in the settings store, in one place, so that writers and
// readers cannot drift apart by a letter. Values are 32-bit integers unless marked text;
// an absent integer reads 0 and an absent text reads "".
#pragma once

namespace keys {

// Progress.
inline constexpr const char* SelectedLevel = "SelectedLevel";            // last campaign level completed
inline constexpr const char* levelsUnlock = "levelsUnlock";              // highest campaign level completed
inline constexpr const char* TotalUnlockedLevels = "TotalUnlockedLevels"; // level count for the button overlays
inline constexpr const char* SelectedLevelA = "SelectedLevelA";          // second track: never written
inline constexpr const char* levelsUnlockunlock = "levelsUnlockunlock";  // second track: highest completed
inline constexpr const char* levelsPrefix = "levels";                    // + mode 0-3: highest level skipped
inline constexpr const char* CurrentLevel = "CurrentLevel";              // last level chosen in the menu

// Balances.
inline constexpr const char* reward = "reward";               // cash; seeded 200 at menu start
inline constexpr const char* Diamonds = "_Diamonds";          // diamonds; seeded 5 at menu start
inline constexpr const char* FirstTime = "FirstTime";         // 1 once the first-start bonus is paid
inline constexpr const char* TotalDoubleCash = "TotalDoubleCash";

// Armory.
inline constexpr const char* gunPrefix = "gun";     // + rifle index 0-10: owned (1)
inline constexpr const char* bulPrefix = "bul";     // + bullet index 0-10: owned (1)
inline constexpr const char* gunnPrefix = "gunn";   // + 1-10: rifle marked as bought
inline constexpr const char* bulletPrefix = "bullet"; // + 1-4: bullet marked as bought
inline constexpr const char* gunbf = "gunbf";
inline constexpr const char* bulbf = "bulbf";
inline constexpr const char* gunIndex = "gunIndex";
inline constexpr const char* BulletIndex = "BulletIndex";
inline constexpr const char* UnlockAllWeapons = "UnlockAllWeapons";       // text: "True" unlocks every rifle
inline constexpr const char* UnlockAllWeaponsbul = "UnlockAllWeaponsbul"; // text: "True" unlocks every bullet

// Settings and first-run flags.
inline constexpr const char* sound = "sound"; // 1: sound off
inline constexpr const char* music = "music"; // 1: music off
inline constexpr const char* LookSensitivity = "LookSensitivity"; // look speed, percent 25-300 (default 100)
inline constexpr const char* InvertLook = "InvertLook";           // 1: pushing up looks down
// Also settings, read by the engine: "MusicVolume", "EffectsVolume", "NumberStyle"
// (platform/stored_setting.h) and "RenderScale" (platform/render_scale.h).
inline constexpr const char* rate = "rate";
inline constexpr const char* IsDaiilyReward = "IsDaiilyReward";
inline constexpr const char* firstTimeInstall = "firstTimeInstall";
inline constexpr const char* Firstopen = "Firstopen";
inline constexpr const char* AppFirstOpenww = "AppFirstOpenww";
inline constexpr const char* FirstHuntTips = "FirstHuntTips"; // first hunt's hints done, 0-5: 4 all but the bullet camera's

// Rewards and counters.
inline constexpr const char* NextReward = "NextReward";
inline constexpr const char* LastReward = "LastReward";         // daily calendar: day claimed last
inline constexpr const char* LastRewardTime = "LastRewardTime"; // text: moment of the last claim, round-trip format
inline constexpr const char* DebugTime = "DebugTime";           // daily calendar test offset, whole hours
inline constexpr const char* energy = "energy";
inline constexpr const char* energyTimer = "energyTimer";
inline constexpr const char* gold = "gold";
inline constexpr const char* cash = "cash";
inline constexpr const char* Score = "Score";
inline constexpr const char* Completed_Level = "Completed_Level";
inline constexpr const char* Selected_Level = "Selected_Level";

// Versus and profile.
inline constexpr const char* NAME = "NAME"; // text
inline constexpr const char* vaule = "vaule";
inline constexpr const char* oppoo = "oppoo";

// The hunting journal (state/journal.h) and the stars of each level.
inline constexpr const char* JournalShots = "JournalShots";            // rounds fired
inline constexpr const char* JournalHits = "JournalHits";              // rounds that struck an animal
inline constexpr const char* JournalLongest = "JournalLongest";        // longest kill, tenths of a metre
inline constexpr const char* JournalLongestSpecies = "JournalLongestSpecies"; // text: its species
inline constexpr const char* JournalSpecies = "JournalSpecies";        // text: species killed, ","-joined
inline constexpr const char* JournalKillsPrefix = "JournalKills";      // + species title: kills
inline constexpr const char* JournalRecordPrefix = "JournalRecord";    // + slot 0-199: text, a kill record
inline constexpr const char* JournalRecordCount = "JournalRecordCount"; // kill records ever written
inline constexpr const char* JournalBestScorePrefix = "JournalBestScore"; // + level: best score
inline constexpr const char* JournalBestTimePrefix = "JournalBestTime";   // + level: fastest, seconds
inline constexpr const char* StarsPrefix = "Stars";                    // + level: best stars 1-3

// Accounts (written by the menu's account screens; versus ghosts are kept per account).
inline constexpr const char* LoggedInUser = "LoggedInUser"; // text: the account logged in, "" when none

} // namespace keys
