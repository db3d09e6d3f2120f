// The versus ghost's stored form: a line reads back as written, bad lines are refused with
// what is wrong, the best three per level and account are kept with their tapes, and a
// damaged stored ghost is skipped with a log line while the others stay.
#include <gtest/gtest.h>

#include "platform/input_record.h"
#include "platform/log.h"
#include "platform/store.h"
#include "state/versus_ghost.h"

using GhostRun = ghost::Run;

namespace {

// Builds a winning run. The tape range keeps its defaults, which encode writes as "none", so a
// test that needs a tape sets tapeFirst and tapeEnd itself.
GhostRun won(int finishMs, std::vector<ghost::Event> events, int level = 1) {
    GhostRun r;
    r.level = level;
    r.won = true;
    r.finishMs = finishMs;
    r.events = std::move(events);
    return r;
}

} // namespace

TEST(VersusGhost, ALineReadsBackAsWritten) {
    GhostRun r = won(41250, {{3000, false}, {3000, true}, {9500, false}, {12000, true}});
    r.tapeFirst = 420;
    r.tapeEnd = 2900;
    // The fields in order are format version, level, result, finish time in ms, kill count, events
    // and tape range. An event flagged true is written with k and one flagged false with h, and
    // only the k events count as kills: four events here, but a count of 2.
    EXPECT_EQ(ghost::encode(r), "g1|1|won|41250|2|h3000,k3000,h9500,k12000|420-2900");
    std::string why;
    const auto back = ghost::decode(ghost::encode(r), why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(back->won);
    EXPECT_EQ(back->finishMs, 41250);
    EXPECT_EQ(back->events.size(), 4u);
    EXPECT_EQ(back->tapeFirst, 420u);
    EXPECT_EQ(back->tapeEnd, 2900u);
    // Kills rise at their recorded times.
    EXPECT_EQ(back->killsAt(2999), 0);
    // A kill counts from its own millisecond on: 2999 gives 0 and 3000 gives 1. Times beyond the
    // finish at 41250 keep the final total.
    EXPECT_EQ(back->killsAt(3000), 1);
    EXPECT_EQ(back->killsAt(11999), 1);
    EXPECT_EQ(back->killsAt(150000), 2);

    // A default run is a lost one without events. Its finish time is written as "-", while the
    // events field stays empty between its separators, so the line still has 7 fields.
    GhostRun lost;
    lost.level = 2;
    EXPECT_EQ(ghost::encode(lost), "g1|2|lost|-|0||none");
    ASSERT_TRUE(ghost::decode("g1|2|lost|-|0||none", why)) << why;
}

TEST(VersusGhost, BadLinesAreRefusedSayingWhatIsWrong) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each line spoils one thing in an otherwise readable ghost. Events are numbered from 1 in the
    // messages, so "k100,x200" blames event 2. The range 9-9 is refused because its end has to lie
    // beyond its first frame.
    const Case cases[] = {
        {"", "not a ghost this version knows"},
        {"g2|1|won|5000|0||none", "not a ghost this version knows (it starts 'g2')"},
        {"g1|1|won|5000|0|", "6 fields, not 7"},
        {"g1|1|won|5000|0||none|x", "8 fields, not 7"},
        {"g1|one|won|5000|0||none", "level 'one'"},
        {"g1|-1|won|5000|0||none", "level '-1'"},
        {"g1|1|draw|5000|0||none", "result 'draw'"},
        {"g1|1|won|0|0||none", "finish time '0'"},
        {"g1|1|won|600001|0||none", "finish time '600001'"},
        {"g1|1|won|12.5|0||none", "finish time '12.5'"},
        {"g1|1|lost|5000|0||none", "a lost match has no finish time"},
        {"g1|1|won|5000|x||none", "kills 'x'"},
        {"g1|1|won|5000|1|k100,x200|none", "event 2 'x200'"},
        {"g1|1|won|5000|1|k|none", "event 1 'k'"},
        {"g1|1|won|5000|1|k100,,h300|none", "event 2 ''"},
        {"g1|1|won|5000|2|k300,k200|none", "event 2 at 200 ms comes before"},
        {"g1|1|won|5000|1|k6000|none", "event 1 at 6000 ms comes after the finish"},
        {"g1|1|won|5000|3|k100,k200|none", "says 3 kills but its events hold 2"},
        {"g1|1|won|5000|0||9-9", "tape frames '9-9'"},
        {"g1|1|won|5000|0||10-", "tape frames '10-'"},
        {"g1|1|won|5000|0||tape", "tape frames 'tape'"},
        {"g1|1|won|5000|0||1-99999999", "tape frames '1-99999999'"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ghost::decode(c.line, why)) << c.line;
        // The expected text is only a part of the message, so decode may say more around it, but
        // it has to name the right field and the offending value.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.line << " -> " << why;
    }
}

TEST(VersusGhost, TheBestThreeAreKeptWithTheirTapes) {
    auto store = ws::SettingsStore::openInMemory();
    ws::setLogQuiet(true);
    // save returns the slot the run took, with 0 for the best. The win at 60000 also gets 0
    // because it pushes the one at 90000 down to slot 1.
    EXPECT_EQ(ghost::save(*store, "Zoë", won(90000, {{80000, true}}), "tape90"), 0);
    EXPECT_EQ(ghost::save(*store, "Zoë", won(60000, {{50000, true}}), "tape60"), 0);
    GhostRun lost;
    lost.level = 1;
    lost.events = {{20000, true}, {40000, true}};
    EXPECT_EQ(ghost::save(*store, "Zoë", lost, ""), 2);
    // Wins rank before losses and faster wins before slower ones. 75000 lands between 60000 and
    // 90000, 90000 moves to slot 2, and the loss drops out of the three.
    EXPECT_EQ(ghost::save(*store, "Zoë", won(75000, {}), "tape75"), 1);
    // A fifth, slower than every win and fewer kills than the loss, is not among the best.
    GhostRun worse;
    worse.level = 1;
    EXPECT_EQ(ghost::save(*store, "Zoë", worse, "tapeW"), -1);
    ws::setLogQuiet(false);

    const auto kept = ghost::load(*store, "Zoë", 1);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].finishMs, 60000);
    EXPECT_EQ(kept[1].finishMs, 75000);
    EXPECT_EQ(kept[2].finishMs, 90000);
    // Keys are built from level, slot and account. Each tape has to move together with its line:
    // "tape90" was first stored in slot 0 and ends in slot 2.
    EXPECT_EQ(store->getString("VersusGhostTape1_0@Zoë"), "tape60");
    EXPECT_EQ(store->getString("VersusGhostTape1_1@Zoë"), "tape75");
    EXPECT_EQ(store->getString("VersusGhostTape1_2@Zoë"), "tape90");
    EXPECT_FALSE(store->hasKey("VersusGhost1_3@Zoë"));
    // Another account and another level see none of them.
    EXPECT_TRUE(ghost::load(*store, "", 1).empty());
    EXPECT_TRUE(ghost::load(*store, "Zoë", 2).empty());
}

TEST(VersusGhost, ADamagedStoredGhostIsSkippedAndNamedInTheLog) {
    auto store = ws::SettingsStore::openInMemory();
    // Three kinds of damage: a kill at 80000 after the finish at 70000, an integer where a line
    // belongs, and a readable line of level 1 kept under a level 2 key. With an empty account the
    // key has no "@" part.
    store->setString("VersusGhost1_0", "g1|1|won|70000|1|k80000|none");
    store->setString("VersusGhost1_1", "g1|1|won|50000|1|k40000|none");
    store->setInt("VersusGhost1_2", 7);
    store->setString("VersusGhost2_0", "g1|1|won|50000|0||none");
    ws::setLogQuiet(true);
    // Taken before the loads, so the searches below cannot be satisfied by lines logged earlier.
    const uint64_t from = ws::logNextSeq();
    const auto kept = ghost::load(*store, "", 1);
    const auto other = ghost::load(*store, "", 2);
    ws::setLogQuiet(false);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].finishMs, 50000);
    EXPECT_TRUE(other.empty());
    EXPECT_TRUE(ws::logContainsSince(
        from, "GHOST: the stored ghost 'VersusGhost1_0' is ignored: event 1 at 80000 ms comes after the finish"));
    EXPECT_TRUE(ws::logContainsSince(from, "GHOST: the stored ghost 'VersusGhost1_2' is ignored: it is not a ghost"));
    EXPECT_TRUE(ws::logContainsSince(
        from, "GHOST: the stored ghost 'VersusGhost2_0' is ignored: it is a ghost of level 1, kept under level 2"));
    // Reading touched nothing.
    EXPECT_EQ(store->getInt("VersusGhost1_2"), 7);
    // A save writes over the damaged lines and leaves a later version's alone.
    store->setString("VersusGhost1_0", "g3|from a later version");
    ws::setLogQuiet(true);
    // The new win is the fastest, yet it gets slot 1 because the "g3" line keeps slot 0. The win
    // at 50000 moves on to slot 2 and replaces the integer there.
    EXPECT_EQ(ghost::save(*store, "", won(45000, {}), ""), 1);
    ws::setLogQuiet(false);
    EXPECT_EQ(store->getString("VersusGhost1_0"), "g3|from a later version");
    EXPECT_EQ(store->getString("VersusGhost1_1"), "g1|1|won|45000|0||none");
    EXPECT_EQ(store->getString("VersusGhost1_2"), "g1|1|won|50000|1|k40000|none");
}

TEST(VersusGhost, Base64ReadsBackAndRefusesWhatIsNot) {
    // The length is given because the data holds a zero byte; built from the literal alone, the
    // string would end after "WSREC". Prefixes of 0 to 9 bytes cover each padding case: none, one
    // "=" and two.
    const std::string bytes("WSREC\0\x01\xff\x80", 9);
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const auto back = ghost::unbase64(ghost::base64(bytes.substr(0, n)));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, bytes.substr(0, n));
    }
    EXPECT_EQ(ghost::base64("Man"), "TWFu");
    EXPECT_EQ(ghost::base64("Ma"), "TWE=");
    // In turn: a length that is no multiple of four, data after padding, a character outside the
    // alphabet, padding in the middle, five characters, and nothing but padding.
    for (const char* bad : {"TWF", "TW=u", "T*Fu", "TWE=TWFu", "TW===", "===="})
        EXPECT_FALSE(ghost::unbase64(bad)) << bad;
}

TEST(VersusGhost, AKeptTapeReadsBackAsTheRecord) {
    ws::InputRecord rec;
    rec.start.scene = 3;
    rec.frames.resize(5);
    for (size_t i = 0; i < rec.frames.size(); ++i) rec.frames[i].realDt = 1.0 / 60;
    auto store = ws::SettingsStore::openInMemory();
    ws::setLogQuiet(true);
    GhostRun r = won(5000, {});
    // The range 1 to 5 only describes the run. loadTape hands back the whole record, so all five
    // frames are expected below, frame 0 included.
    r.tapeFirst = 1;
    r.tapeEnd = 5;
    ghost::save(*store, "", r, ghost::base64(rec.serialize()));
    ws::setLogQuiet(false);
    std::string why;
    const auto back = ghost::loadTape(*store, "", 1, 0, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->start.scene, 3);
    EXPECT_EQ(back->frames.size(), 5u);
    store->setString("VersusGhostTape1_0", "not base64!");
    EXPECT_FALSE(ghost::loadTape(*store, "", 1, 0, why));
    EXPECT_EQ(why, "'VersusGhostTape1_0' is not base64");
    // This is proper base64, but the bytes inside are too short for a record. The reason has to
    // start with the key, which the rfind from position 0 checks; the text after it is left open.
    store->setString("VersusGhostTape1_0", ghost::base64("WSREC"));
    EXPECT_FALSE(ghost::loadTape(*store, "", 1, 0, why));
    EXPECT_EQ(why.rfind("'VersusGhostTape1_0': ", 0), 0u) << why;
}

TEST(VersusGhost, ClockText) {
    EXPECT_EQ(ghost::clockText(72400), "01:12");
    // Part seconds are dropped, not rounded: 9999 ms stays at nine seconds, and 72400 ms is 72
    // whole seconds, or 01:12.
    EXPECT_EQ(ghost::clockText(9999), "00:09");
    EXPECT_EQ(ghost::clockText(600000), "10:00");
}
