// The hunting scene's controller: level setup, the kill tally and the level outcome, the
// payments, and the in-level commands of the scene's buttons.
//
// One per hunting scene. It turns the carry-over state into a playable level (the level's
// animals on, the player on the first firing spot, the starting ammunition, the intro
// texts), counts the objects tagged "Enemy" every frame, completes or fails the level and
// pays into the settings store, and runs the named commands of ButtonsArgs. Parts of
// the game a scene may lack (the ad manager, the rifle, the bullet-time director, the
// attackers, the intro) are looked up as their types (ws::registered) and skipped when absent.
//
// Its source is split by concern: game_manager.cpp (setup, frame tick, registration),
// game_manager_outcome.cpp (tally, completion, failure), game_manager_payments.cpp (what is
// paid; the rules are in state/hunt_rules.h), game_manager_commands.cpp (the command table) and
// game_manager_modes.cpp (endless waves and versus).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/ui.h"
#include "state/hunt_board.h"
#include "state/hunt_rules.h"

namespace ws {
class Registry;
}

/// The fields and calls the rifle, the cameras and the animals share are in its board
/// (state/hunt_board.h); the rest is the controller's own.
class gameManager : public HuntBoard {
public:
    // ---- process-wide shared state ----------------------------------------------------
    /// The current hunting controller.
    static ws::Ref<gameManager> instance;
    /// The player left a completed level by "next".
    static bool isLevelComplete;
    /// Current endless wave index.
    static int Wavescount;

    // ---- designer fields, in declaration order ----------------------------------------
    ws::Ref<ws::GameObject> MakeItDoubleUsingReward;
    ws::Ref<ws::GameObject> CanvasCamera;
    /// At least six clips, one per level group.
    std::vector<ws::AudioClip> AmimalDeathSounds;
    /// One child per mode.
    ws::Ref<ws::GameObject> Levels;
    ws::Ref<ws::Text> rewardText;
    /// The complete panel's stars line ("STARS 2 / 3").
    ws::Ref<ws::Text> starsText;
    ws::Ref<ws::Text> infoRewardText;
    ws::Ref<ws::Text> infoTargetText;
    /// The brief's rounds for the hunt.
    ws::Ref<ws::Text> infoRoundsText;
    /// The brief's labels over those two numbers (the endless arena words them its own way).
    ws::Ref<ws::Text> infoTargetsLabel;
    ws::Ref<ws::Text> infoRewardLabel;
    ws::Ref<ws::Text> TotalTargetText;
    ws::Ref<ws::Text> totalimhtarget;
    ws::Ref<ws::Text> totalimhtargetmultiplayer;
    ws::Ref<ws::Text> ammoText;
    ws::Ref<ws::GameObject> infoPanel;
    ws::Ref<ws::GameObject> loadingPanal;
    bool isCashDoubler = false;
    bool isAmo = false;
    /// The source on the object named "Roar".
    ws::Ref<ws::AudioSource> audio_;
    ws::Ref<ws::Text> startText;
    /// Endless waves, one per wave index 0-11.
    std::vector<ws::Ref<ws::GameObject>> Waves;
    ws::Ref<ws::GameObject> levelfailnextfalse;
    ws::Ref<ws::GameObject> wavetextshow;
    ws::Ref<ws::GameObject> endlessenv;
    /// One animal group per level number.
    std::vector<ws::Ref<ws::GameObject>> ANIMALS;
    /// Parent of the level's firing spots.
    ws::Ref<ws::GameObject> POSITIONS;
    bool isskipwatch = false;
    ws::Ref<ws::GameObject> isskiptrue;
    /// Fourteen target-species panels.
    std::vector<ws::Ref<ws::GameObject>> Animalshotminspannel;
    std::vector<ws::Ref<ws::GameObject>> Animalshotminspannelmukltiplayer;
    ws::Ref<ws::Text> istextcash;
    ws::Ref<ws::GameObject> taptoskip;
    ws::Ref<ws::GameObject> animalfind;
    std::vector<ws::Ref<ws::GameObject>> countryname;
    std::vector<ws::Ref<ws::GameObject>> countrynamegameplay;
    ws::Ref<ws::GameObject> playerdetailecompleteandfail;
    ws::Ref<ws::GameObject> animalfindmultiplayer;
    ws::Ref<ws::Text> animalsnameintroCOMPLETE;
    ws::Ref<ws::GameObject> ANIMALINTROALL;
    ws::Ref<ws::Text> levelnumber;
    ws::Ref<ws::Text> ldobletextt;
    ws::Ref<ws::Text> wavecountstext;
    ws::Ref<ws::GameObject> wavepannel;
    ws::Ref<ws::GameObject> revivepannel;
    /// A revive may still be offered.
    bool istruerevive = true;
    ws::Ref<ws::GameObject> ispannelendless;
    ws::Ref<ws::GameObject> ispannelendless2cgf;
    ws::Ref<ws::GameObject> isfailbeep;
    ws::Ref<ws::Text> timeText;
    ws::Ref<ws::Text> usernametext;
    ws::Ref<ws::Text> usernametextgameplay;
    ws::Ref<ws::Text> scorenametext;
    ws::Ref<ws::Text> scoreametextgameplay;
    ws::Ref<ws::Text> scorenametextcomplete;
    ws::Ref<ws::Text> scoreametextgameplaycomplete;
    ws::Ref<ws::GameObject> betselectionpannel;
    ws::Ref<ws::GameObject> waitingpannel;
    ws::Ref<ws::GameObject> foundoppnentpannel;
    ws::Ref<ws::GameObject> inapppannelbet;
    ws::Ref<ws::GameObject> connectingpannel;
    std::vector<ws::Ref<ws::GameObject>> oponentplayer;
    std::vector<ws::Ref<ws::GameObject>> oponentplayergameplay;
    ws::Ref<ws::GameObject> NEtworkerrorpannel;
    ws::Ref<ws::GameObject> isstartcamtrue;
    bool iswatchrevive = false;
    ws::Ref<ws::GameObject> waveshowpannel;
    ws::Ref<ws::GameObject> BUlletlowtext;
    ws::Ref<ws::GameObject> healthlowtext;
    ws::Ref<ws::GameObject> deathcameera;
    /// Entry 0 carries the player on level 19.
    std::vector<ws::Ref<ws::GameObject>> MoveAblePath;
    ws::Ref<ws::GameObject> isnessstt;
    /// Scripted wave index on the wave levels.
    int wavecount2 = 0;
    /// Scripted waves of the wave levels (templates).
    std::vector<ws::Ref<ws::GameObject>> wavesse;
    bool iscompletwaves = true;
    ws::Ref<ws::Text> PriceTextanimals;
    ws::Ref<ws::Text> PriceDiamondsanimals;
    ws::Ref<ws::Text> PriceTextanimalsint;
    ws::Ref<ws::Text> PriceDiamondsanimalsint;
    ws::Ref<ws::GameObject> isnextskip;
    bool isnextbool = false;
    ws::Ref<ws::GameObject> leveldeatheffect;
    /// The fail panel's line saying why the hunt failed.
    ws::Ref<ws::Text> failReasonText;
    /// The complete panel's diamonds earned ("+25").
    ws::Ref<ws::Text> rewardDiamondsText;
    /// The pause panel's balances.
    ws::Ref<ws::Text> pauseCashText;
    ws::Ref<ws::Text> pauseDiamondsText;
    /// The versus result panels' line saying what was won or lost.
    ws::Ref<ws::Text> versusWinText;
    /// The bet panel's line with the cash the stake comes out of.
    ws::Ref<ws::Text> betBalanceText;
    ws::Ref<ws::Text> versusLossText;

    // ---- lifecycle --------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;

    // ---- level setup and clock --------------------------------------------------------
    void CheckForAnimalSound();
    void DisplayTime(float timeToDisplay);
    void isload();
    void gunna();
    void BBBB();

    // ---- kill tally and outcome -------------------------------------------------------
    void Enemycount();
    void animalcheckall();
    void LevelComplete() override;
    void LevelCompleted();
    void levecomok();
    void LevelFail() override;
    void failLevel(FailReason why) override;
    void LevelFailed();
    void SkipFailLevel();
    void isnextskipcomplete();
    void SkipRewardedAfterVideo();
    void CashDoubler();
    /// The doubling video was watched: the level's reward is paid once more, exactly once,
    /// and the panel moves on to its reward view.
    void payDoubledReward();
    /// The hunt began before the player had completed any level (no interstitial in it).
    bool newPlayersFirstHunt() const { return newPlayersFirstHunt_; }
    /// Cash the last completion paid (0 before one, or when it paid nothing).
    int levelPaid() const { return levelPaid_; }
    /// Stars the last completion earned (0 before one, and in hunts that earn none).
    int starsEarned() const { return starsEarned_; }
    void CashDoubler1();
    void AmoRewardedVideoLoad();
    void RecieveAmoReward();
    void Gunrewardvideo();

    // ---- endless and versus modes -----------------------------------------------------
    void wavegenerator();
    void startendlesswave();
    void levelcom();
    void gameverendless();
    void gameverendleshealth();
    void animalcheckallMiutiplayer();
    void hundleinputdata();
    void hundleinputdatagameplay();
    void opponentplayercount();
    void opponentplayercountgameplay();

    // ---- in-level commands ------------------------------------------------------------
    void ButtonsArgs(const std::string& BtnName);
    /// ButtonsArgs of the current hunting controller: buttons of panels kept in templates
    /// (the versus panels) bind this, as they cannot name the scene's controller object.
    static void Command(const std::string& BtnName);
    /// Whether ButtonsArgs knows this command name.
    static bool hasCommand(std::string_view name);
    /// Every command name ButtonsArgs knows, so a scene binding an unknown one fails its load.
    static std::vector<std::string> commandNames();
    void starttextshotR() override;
    void isactionwa() override;
    void hideTargetNames() override;
    void Amarket();

    /// Called by level setup when the level cannot be played as built (no content, no
    /// animal group, no firing spot): the level shows its fail panel and never pays.
    void markBroken(const std::string& why);
    bool broken() const { return broken_; }

    /// A versus match is decided: the winning last-target shot is playing out toward its
    /// result, or a result panel is up. The tally does not refill and the match clock stands.
    bool versusDecided() const;
    void holdVersusForResult() override { versusWinPending_ = true; }
    /// The clock ran out first: the versus fail panel with the scores, unless the match is
    /// already decided. True when it was shown.
    bool versusLost();

    static void bind(ws::Registry& r);

private:
    struct ButtonCommand {
        const char* name;
        void (gameManager::*run)();
    };
    static const ButtonCommand kCommands[];
    void cmdPause();
    void cmdResume();
    void cmdHome();
    void cmdHomeToModes();
    void cmdRestart();
    /// Whether a leave may go on now; with a stake in play it first asks the player, and a
    /// YES forfeits the match and runs `leave` again.
    bool mayLeaveMatch(void (gameManager::*leave)());
    /// The complete panel's REPLAY: the level's kill again (kill_replay.h).
    void cmdKillReplay();
    void cmdNextFromPanel();
    void cmdNext();
    void cmdContinue();
    void cmdNoVideoOpen();
    void cmdNoVideoClose();
    void cmdNextWave();
    void cmdReviveWatch();
    void cmdReviveClose();
    void cmdRevived();
    void cmdRematch();
    void cmdMatchStart();
    void cmdBet100();
    void cmdBet500();
    void cmdBet1000();
    void cmdBet5000();
    void cmdBet10000();
    void cmdBetClose();

    void showCompletePanel();
    void payCompletion();
    void recordInJournal();
    void payCash(int amount);
    void payEndlessWave();
    void settleVersus(bool won);
    void endlessWaveStep();
    void endlessNextWave();
    void endlessStallCheck();
    bool endlessWaveExists(int index) const;
    void versusRefill();
    void versusComplete();
    void showVersusResult(const ws::Ref<ws::GameObject>& panel);
    void enableCameraTagged(const char* tag);
    void showFailSafe();
    void returnToMenu();
    void advance();
    void startHunt();
    void bet(int stake);
    void writeAnimalPrices(bool completePanelTexts, bool introTexts);
    void switchAll(std::vector<ws::Ref<ws::GameObject>>& list, bool on, size_t count = SIZE_MAX);
    bool panelShowing() const;
    /// Holds the world while the revive offer or the no-video notice is up, releases it after.
    void holdForOffers();

    bool paused_ = false;
    bool newPlayersFirstHunt_ = false;
    // Cash the completion paid, and whether it has been doubled since.
    int levelPaid_ = 0;
    int starsEarned_ = 0;
    bool doubled_ = false;
    // The stake of the versus match under way (0: none to settle).
    int versusStake_ = 0;
    // The player said YES to forfeiting the match: the leave under way asks no more.
    bool leavingMatch_ = false;
    bool failPending_ = false;
    FailReason failReason_ = FailReason::Unknown;
    // What brought the revive offer up, and so why giving up fails the hunt.
    FailReason reviveReason_ = FailReason::OutOfShots;
    // The winning shot of a versus match is on its way to the result panel.
    bool versusWinPending_ = false;
    // Game time since the rifle is empty with one target standing (-1: not so).
    double emptyRifleSince_ = -1;
    /// Seconds an empty rifle may face one standing target before the revive is offered.
    static constexpr double kEmptyRifleGrace = 4;
    bool broken_ = false;
    /// Game seconds without a target after a wave step before the wave counts as empty.
    static constexpr double kEndlessStallSeconds = 20;
    /// A target of the current endless wave has been seen since the last wave step.
    bool endlessArmed_ = false;
    /// Game time of the last wave step (or of the level's start).
    double endlessStepAt_ = 0;
    std::string brokenWhy_;
};
