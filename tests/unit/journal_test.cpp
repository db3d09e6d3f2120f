// The hunting journal's stored form: what a shot, a hit, a kill and a completion leave in the
// store, how it reads back (damaged values included), and the stars a completion earns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/journal_cli.h"
#include "platform/log.h"
#include "platform/store.h"
#include "state/journal.h"
#include "state/journal_report.h"
#include "state/stars.h"

namespace fs = std::filesystem;
using journal::Kill;

namespace {

// Builds a kill whose rifle, bullet, shots and time are fixed, so the tests can spell out whole
// stored records. The mode is left at its default, which the expected records show as 0.
Kill kill(const char* species, double metres, const char* zone = "HEART", int level = 1) {
    Kill k;
    k.species = species;
    k.level = level;
    k.rifle = 2;
    k.bullet = 1;
    k.metres = metres;
    k.zone = zone;
    k.shots = 3;
    k.time = 1766660000;
    return k;
}

} // namespace

// After the format tag come species, level, mode, rifle, bullet, metres, zone, shots and time.
// Stored journals hold this order, so moving a field would misread them.
TEST(Journal, AKillRecordIsOneLineOfFieldsAndReadsBack) {
    Kill k = kill("WHITE PUMA", 41.26, "HEADSHOT", 14);
    k.mode = 5;
    // The distance is stored with one decimal: 41.26 becomes 41.3, and the rounded value is what a
    // reader gets back.
    EXPECT_EQ(journal::encode(k), "k1|WHITE PUMA|14|5|2|1|41.3|HEADSHOT|3|1766660000");
    const auto back = journal::decode("k1|WHITE PUMA|14|5|2|1|41.3|HEADSHOT|3|1766660000");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->species, "WHITE PUMA");
    EXPECT_EQ(back->level, 14);
    EXPECT_EQ(back->mode, 5);
    EXPECT_DOUBLE_EQ(back->metres, 41.3);
    EXPECT_EQ(back->zone, "HEADSHOT");
    EXPECT_EQ(back->shots, 3);
    EXPECT_EQ(back->time, 1766660000);
    // A separator in a title cannot split the record.
    EXPECT_EQ(journal::encode(kill("ST|AG", 10)), "k1|ST AG|1|0|2|1|10.0|HEART|3|1766660000");
}

// Decoding is all or nothing: one bad field, or one field too many or too few, rejects the whole
// record instead of leaving a default in its place.
TEST(Journal, TextThatIsNotAKillRecordDecodesToNothing) {
    for (const char* bad : {
             "",
             "garbage",
             "k2|STAG|1|0|2|1|41.3|HEART|3|1766660000",   // a format this game does not know
             "k1|STAG|1|0|2|1|41.3|HEART|3",              // a field short
             "k1|STAG|1|0|2|1|41.3|HEART|3|1766660000|9", // a field too many
             "k1||1|0|2|1|41.3|HEART|3|1766660000",       // no species
             "k1|STAG|one|0|2|1|41.3|HEART|3|1766660000", // a level that is not a number
             "k1|STAG|1|0|2|1|-4|HEART|3|1766660000",     // a negative distance
             "k1|STAG|1|0|2|1|nan|HEART|3|1766660000",
             "k1|STAG|1|0|2|1|41.3|HEART|-1|1766660000",
             "k1|STAG|1|0|2|1|41.3m|HEART|3|1766660000",  // trailing text after a number
         })
        EXPECT_FALSE(journal::decode(bad)) << bad;
}

TEST(Journal, AStoreWithoutJournalKeysReadsAsAnEmptyJournal) {
    auto s = ws::SettingsStore::openInMemory();
    s->setInt("reward", 5000); // an old player's store: progress but no journal
    const journal::Summary j = journal::read(*s);
    EXPECT_TRUE(j.species.empty());
    EXPECT_EQ(j.shots, 0);
    // With no shots there is nothing to divide by, so the accuracy has to come out as 0.
    EXPECT_EQ(j.accuracyPercent(), 0);
    EXPECT_TRUE(j.levels.empty());
    EXPECT_TRUE(j.recent.empty());
    EXPECT_EQ(journal::speciesLines(j), "NO KILLS YET");
    EXPECT_EQ(journal::levelLines(j), "NO LEVEL COMPLETED YET");
}

TEST(Journal, ShotsHitsAndKillsAddUpPerSpeciesWithTheLongestShotKept) {
    auto s = ws::SettingsStore::openInMemory();
    for (int i = 0; i < 4; ++i) journal::recordShot(*s);
    for (int i = 0; i < 3; ++i) journal::recordHit(*s);
    // The three distances are chosen so that the longest shot is neither the first nor the last
    // kill, which shows that a later, shorter kill does not replace it.
    journal::recordKill(*s, kill("STAG", 30.04));
    journal::recordKill(*s, kill("WOLF", 62.54, "LEG"));
    journal::recordKill(*s, kill("STAG", 45.0, "HEADSHOT"));

    EXPECT_EQ(s->getInt("JournalShots"), 4);
    EXPECT_EQ(s->getInt("JournalHits"), 3);
    EXPECT_EQ(s->getInt("JournalKillsSTAG"), 2);
    // The list names each species once, in the order of first kills, so the second stag adds no
    // entry.
    EXPECT_EQ(s->getString("JournalSpecies"), "STAG,WOLF");
    // 62.54 m is 625.4 tenths, kept as the whole number 625 and read back below as 62.5 m.
    EXPECT_EQ(s->getInt("JournalLongest"), 625); // tenths of a metre
    // Ring slots count from 0, so the second kill, the wolf, is in slot 1.
    EXPECT_EQ(s->getString("JournalRecord1"), "k1|WOLF|1|0|2|1|62.5|LEG|3|1766660000");

    const journal::Summary j = journal::read(*s);
    ASSERT_EQ(j.species.size(), 2u);
    EXPECT_EQ(j.species[0].title, "STAG");
    EXPECT_EQ(j.species[0].kills, 2);
    EXPECT_EQ(j.species[1].kills, 1);
    // 3 hits out of 4 shots are 75 percent.
    EXPECT_EQ(j.accuracyPercent(), 75);
    EXPECT_DOUBLE_EQ(j.longestMetres, 62.5);
    EXPECT_EQ(j.longestSpecies, "WOLF");
    ASSERT_EQ(j.recent.size(), 3u);
    EXPECT_EQ(j.recent[0].zone, "HEADSHOT"); // newest first
    EXPECT_EQ(j.recent[2].species, "STAG");
    EXPECT_EQ(journal::speciesLines(j), "STAG  2\nWOLF  1");
}

TEST(Journal, TheKillRingKeepsTheLastTwoHundredInTwoHundredKeys) {
    auto s = ws::SettingsStore::openInMemory();
    // The distance equals the kill's number, so each record tells which kill it came from. Kill n
    // goes to slot (n - 1) % 200: kill 200 fills slot 199, and kill 205 lands in slot 204 % 200 =
    // 4.
    for (int i = 1; i <= 205; ++i) journal::recordKill(*s, kill("STAG", i));
    EXPECT_FALSE(s->hasKey("JournalRecord200"));
    EXPECT_EQ(s->getString("JournalRecord4"), "k1|STAG|1|0|2|1|205.0|HEART|3|1766660000"); // overwrote kill 5
    const journal::Summary j = journal::read(*s);
    ASSERT_EQ(j.recent.size(), 200u);
    EXPECT_DOUBLE_EQ(j.recent.front().metres, 205);
    // Kills 201 to 205 replaced kills 1 to 5, so kill 6 is the oldest one left.
    EXPECT_DOUBLE_EQ(j.recent.back().metres, 6);
    EXPECT_EQ(j.species[0].kills, 205); // the counters keep counting past the ring
}

TEST(Journal, DamagedStoredValuesAreSkippedAndNamedInTheLog) {
    auto s = ws::SettingsStore::openInMemory();
    // These kills fill slots 0, 1 and 2 in this order, so the record damaged below is the wolf's.
    journal::recordKill(*s, kill("STAG", 30));
    journal::recordKill(*s, kill("WOLF", 40));
    journal::recordKill(*s, kill("BEAR", 50));
    s->setString("JournalShots", "lots");          // a count holding text
    s->setInt("JournalHits", -7);                  // a negative count
    s->setString("JournalKillsWOLF", "x");         // a species counter holding text
    s->setString("JournalRecord1", "k1|WOLF|oops"); // a record cut short
    s->setInt("Stars3", 9);                        // more stars than a level has
    // A sound value next to the damaged stars: level 3 still gets its entry from this time, with 0
    // stars.
    s->setInt("JournalBestTime3", 60);

    ws::setLogQuiet(true);
    // The mark is taken before the read, so the log checks below see only lines written from here
    // on. Quiet mode does not keep lines from being found this way.
    const uint64_t from = ws::logNextSeq();
    const journal::Summary j = journal::read(*s);
    ws::setLogQuiet(false);
    EXPECT_EQ(j.shots, 0);
    EXPECT_EQ(j.hits, 0);
    ASSERT_EQ(j.species.size(), 2u); // the wolf's damaged counter drops it
    EXPECT_EQ(j.species[1].title, "BEAR");
    // The damaged record leaves no gap: the two good ones close up, still newest first.
    ASSERT_EQ(j.recent.size(), 2u);
    EXPECT_EQ(j.recent[0].species, "BEAR");
    EXPECT_EQ(j.recent[1].species, "STAG");
    ASSERT_EQ(j.levels.size(), 1u);
    EXPECT_EQ(j.levels[0].stars, 0);
    EXPECT_EQ(j.totalStars, 0);
    EXPECT_TRUE(ws::logContainsSince(from, "JOURNAL: stored 'JournalShots' is not a count (text \"lots\")"));
    EXPECT_TRUE(ws::logContainsSince(from, "JOURNAL: stored 'JournalHits' is not a count (-7)"));
    EXPECT_TRUE(ws::logContainsSince(from, "JOURNAL: stored 'JournalRecord1' is not a kill record"));
    EXPECT_TRUE(ws::logContainsSince(from, "JOURNAL: stored 'Stars3' is 9, not 0-3 stars"));

    // The next kill mends a damaged counter rather than adding to it.
    ws::setLogQuiet(true);
    // The stored "x" counts as nothing, so this kill brings the wolf's counter to 1.
    journal::recordKill(*s, kill("WOLF", 20));
    ws::setLogQuiet(false);
    EXPECT_EQ(s->getInt("JournalKillsWOLF"), 1);
}

// Each of the three bests is kept by itself, so a level's entry can mix runs. Level 4 ends with
// 370 points and 3 stars from its third run but 48 seconds from its second.
TEST(Journal, ALevelKeepsItsBestScoreFastestTimeAndMostStarsSeparately) {
    auto s = ws::SettingsStore::openInMemory();
    journal::recordLevel(*s, 4, 300, 95, 2);
    journal::recordLevel(*s, 4, 170, 48, 1); // faster, but a lower score and fewer stars
    journal::recordLevel(*s, 4, 370, 120, 3);
    journal::recordLevel(*s, 9, 100, 200, 1);
    journal::recordLevel(*s, 41, 999, 10, 3); // the endless arena has no level record
    // Level 0 is outside the numbered levels and leaves no entry either, which is why two levels
    // are expected below.
    journal::recordLevel(*s, 0, 999, 10, 3);
    const journal::Summary j = journal::read(*s);
    ASSERT_EQ(j.levels.size(), 2u);
    EXPECT_EQ(j.levels[0].level, 4);
    EXPECT_EQ(j.levels[0].score, 370);
    EXPECT_EQ(j.levels[0].seconds, 48);
    EXPECT_EQ(j.levels[0].stars, 3);
    // The total adds each level's best stars, 3 for level 4 and 1 for level 9, not the stars of
    // every run.
    EXPECT_EQ(j.totalStars, 4);
    EXPECT_EQ(journal::starsOf(*s, 4), 3);
    // A level that was never completed has 0 stars.
    EXPECT_EQ(journal::starsOf(*s, 5), 0);
    // Seconds are shown as minutes and two-digit seconds: 200 becomes 3:20 and 48 becomes 0:48.
    EXPECT_EQ(journal::levelLines(j), "LEVEL 4  3/3  0:48  370\nLEVEL 9  1/3  3:20  100");
    // The 1 skips the line of level 4, and a 5 that is larger than the two levels present does no
    // harm.
    EXPECT_EQ(journal::levelLines(j, 1, 5), "LEVEL 9  1/3  3:20  100");
}

TEST(Journal, TotalsSurviveAStoreReopenAndReadOnlyLeavesTheFileAlone) {
    std::string pattern = (fs::path(::testing::TempDir()) / "ws_journal_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern holds the real folder
    // name. It needs a writable buffer, hence data() on a non-const string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "settings.db";
    {
        // The inner block closes this store before the file's bytes are taken for comparison.
        auto s = ws::SettingsStore::open(file);
        journal::recordShot(*s);
        journal::recordHit(*s);
        journal::recordKill(*s, kill("MOOSE", 88.8, "BODY", 13));
        journal::recordLevel(*s, 13, 70, 61, 2);
        // The flush has to come before the outside look, which reads the file and not this store's
        // memory.
        ASSERT_TRUE(s->flush());
        // A look from outside while the game still holds the store.
        auto look = ws::SettingsStore::openReadOnly(file);
        EXPECT_EQ(journal::read(*look).species.size(), 1u);
    }
    // Reads the whole file anew on each call, so two calls can be compared byte for byte.
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string before = bytes();
    {
        auto look = ws::SettingsStore::openReadOnly(file);
        const journal::Summary j = journal::read(*look);
        EXPECT_EQ(j.shots, 1);
        EXPECT_EQ(j.accuracyPercent(), 100);
        ASSERT_EQ(j.recent.size(), 1u);
        EXPECT_EQ(j.recent[0].zone, "BODY");
        EXPECT_DOUBLE_EQ(j.recent[0].metres, 88.8);
        EXPECT_EQ(j.totalStars, 2);
    }
    EXPECT_EQ(bytes(), before);
    // A read-only look must not leave a side file next to the store either.
    EXPECT_FALSE(fs::exists(fs::path(pattern) / "settings.db-shm"));
    // No store at all reads as an empty journal, and makes none.
    auto none = ws::SettingsStore::openReadOnly(fs::path(pattern) / "missing" / "settings.db");
    EXPECT_EQ(journal::read(*none).shots, 0);
    EXPECT_FALSE(fs::exists(fs::path(pattern) / "missing"));
    // The error_code overload keeps a failed clean-up from throwing out of the test.
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

// The comparison covers the exact text, so a renamed or moved field, or different indentation,
// fails here.
TEST(Journal, TheJsonDocumentKeepsItsFieldsAndOrder) {
    auto s = ws::SettingsStore::openInMemory();
    journal::recordShot(*s);
    journal::recordShot(*s);
    journal::recordHit(*s);
    // 31.26 m shows up as 31.3 both in the longest shot and in the recent kill.
    journal::recordKill(*s, kill("STAG", 31.26));
    journal::recordLevel(*s, 1, 100, 40, 3);
    EXPECT_EQ(ws::journalJson(journal::read(*s)),
              R"({
  "shots": 2,
  "hits": 1,
  "accuracyPercent": 50,
  "longestShot": {
    "metres": 31.3,
    "species": "STAG"
  },
  "totalStars": 3,
  "species": [
    {
      "title": "STAG",
      "kills": 1
    }
  ],
  "levels": [
    {
      "level": 1,
      "score": 100,
      "seconds": 40,
      "stars": 3
    }
  ],
  "recentKills": [
    {
      "species": "STAG",
      "level": 1,
      "mode": 0,
      "rifle": 2,
      "bullet": 1,
      "metres": 31.3,
      "zone": "HEART",
      "shots": 3,
      "time": 1766660000
    }
  ]
}
)");
}

TEST(Stars, AccuracyAndTimeTogetherEarnTheSecondAndThirdStar) {
    // In order: 50 percent within 110 seconds for the second star, 80 percent within 55 seconds
    // for the third.
    const stars::Thresholds t{50, 110, 80, 55};
    struct Case {
        int accuracy;
        double seconds;
        int stars;
    };
    // Both limits are inclusive, and both must be met for a star. 100 percent in 55.5 seconds
    // misses the third star by time alone, and 79 percent in 30 seconds misses it by accuracy
    // alone.
    const Case cases[] = {
        {100, 30, 3},  {80, 55, 3},  // at both thresholds
        {79, 30, 2},   {100, 55.5, 2}, // one short of three on either count
        {50, 110, 2},  {49, 30, 1},  {100, 110.5, 1},
        {0, 0, 1},     // a completion always earns one
    };
    for (const Case& c : cases)
        EXPECT_EQ(stars::earned(t, c.accuracy, c.seconds), c.stars) << c.accuracy << "% in " << c.seconds << " s";
    // The text is built from the same thresholds, with 110 seconds written as 1:50.
    EXPECT_EQ(stars::describe(t), "2 STARS: 50% HITS IN 1:50    3 STARS: 80% HITS IN 0:55");
}
