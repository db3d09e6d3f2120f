// Small scene behaviours that scatter objects into a level, move scenery, run the versus
// mode's waiting screens and simulated scores, and remove short-lived objects. Each acts
// only where a scene holds it.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace ws {
class Button;
class Registry;
class Text;
}

/// Copies a random template at a random spot around a random spawn point, on request.
class SuperRandomSpawner : public ws::Behaviour {
public:
    std::vector<ws::Ref<ws::GameObject>> spawnees;
    std::vector<ws::Ref<ws::GameObject>> spawnPoints;
    /// Scatter radius around the chosen point, units. 2.
    float radius = 2;
    /// The spawner created last.
    static ws::Ref<SuperRandomSpawner> ins;
    /// Last template and point indices.
    int randomInt = 0;
    int randomIntTwo = 0;
    /// Last spawn position.
    ws::Vec3 randomVec;

    void awake() override;
    void onDestroy() override;
    void SpawnRandom();
    /// A whole number from 0 to count - 1 (0 when count is below 1).
    int GetRandom(int count);
    /// `p` plus a random offset inside the sphere of `radius`.
    ws::Vec3 GetRandomVector(ws::Vec3 p);

    static void bind(ws::Registry& r);
};

/// Copies one template at its own placement after `spawnTime`, then every `spawnDelay`.
class TimedSpawn : public ws::Behaviour {
public:
    ws::Ref<ws::GameObject> spawnee;
    /// Set: the next copy is the last.
    bool stopSpawning = false;
    /// Seconds before the first copy. E.g. 2.
    float spawnTime = 0;
    /// Seconds between copies; above 0. E.g. 5.
    float spawnDelay = 0;

    void start() override;
    void SpawnObject();

    static void bind(ws::Registry& r);
};

/// At start puts one random hazard at five authored positions; Spawn extends a straight road.
class TEstinstieanieate : public ws::Behaviour {
public:
    /// The road piece: template and anchor at once.
    ws::Ref<ws::GameObject> StraightRoad;
    /// Not read.
    std::vector<ws::Ref<ws::GameObject>> spawnpoints;
    /// Not read.
    ws::Ref<ws::Button> StraightRoadButton;
    /// Not read.
    ws::Ref<ws::GameObject> RoadSpawnPoint;
    /// Distance of the next road piece ahead of the anchor, units. 1000.
    float currentOffset = 1000;
    /// Not read.
    ws::Ref<ws::GameObject> prefab;
    /// Hazard positions; posX gets no copy.
    ws::Vec3 posX, posY, posZ, posXa, posYa, posZa;
    std::vector<ws::Ref<ws::GameObject>> hazards;
    /// Must hold room for the six positions (designer-sized); fewer places nothing.
    std::vector<ws::Vec3> spawnPositions;

    void start() override;
    void Spawn();

    static void bind(ws::Registry& r);
};

/// Copies a template every frame while the primary pointer is held.
class spawner : public ws::Behaviour {
public:
    ws::Ref<ws::GameObject> spawnPos;
    ws::Ref<ws::GameObject> spawnee;

    void update() override;

    static void bind(ws::Registry& r);

private:
    bool warned_ = false;
};

/// Moves its object straight ahead at 2 units per second.
class carScript : public ws::Behaviour {
public:
    void update() override;

    static void bind(ws::Registry& r);
};

/// Completes the level when its object enters a volume tagged "Finish".
class movableScripts : public ws::Behaviour {
public:
    /// Not read.
    ws::Ref<ws::GameObject> Player;

    void onTriggerEnter(ws::Collider& other) override;

    static void bind(ws::Registry& r);
};

/// Counts down the versus waiting panel (a random time) and the opponent-found panel (5 s),
/// then starts the match with "rematchone".
class TIMERANDOM : public ws::Behaviour {
public:
    /// The running countdown, seconds, shared by both panels.
    static float timeLeft;
    /// Candidate waiting times, seconds. E.g. {3, 4.5, 6}.
    std::vector<float> israndom;
    ws::Ref<ws::Text> startText;

    void start() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    void draw();
    /// The countdown step; returns timeLeft after it.
    float countdown();
    bool waitingShown_ = false;
};

/// Random scores for the player and the simulated opponent on the versus result panels (not
/// against a ghost, whose real scores VersusGhostRival writes).
class Randomscore : public ws::Behaviour {
public:
    ws::Ref<ws::Text> levelcompleteplayer;
    ws::Ref<ws::Text> levelcompleteopponent;
    ws::Ref<ws::Text> levelfailplayer;
    ws::Ref<ws::Text> levelfailopponent;
    /// The drawn winner's and loser's scores.
    static float timeLeftscoreearncom;
    static float timeLeftscoreearnfail;
    /// Candidate winner and loser scores.
    std::vector<float> israndomscorecomplecte;
    std::vector<float> israndomscorecomplectefail;
    /// Pictures for the result panels.
    std::vector<ws::Ref<ws::GameObject>> israndomscorecomplectepictures;
    std::vector<ws::Ref<ws::GameObject>> israndomscorecomplectefailpictures;
    std::vector<ws::Ref<ws::GameObject>> israndomscorecomplectepicturesf;
    std::vector<ws::Ref<ws::GameObject>> israndomscorecomplectefailpicturesf;

    void start() override;
    void update() override;

    static void bind(ws::Registry& r);

private:
    struct Pick {
        ws::GameObject* a = nullptr;
        ws::GameObject* b = nullptr;
        bool shown = false;
    };
    void pickFor(bool showing, std::vector<ws::Ref<ws::GameObject>>& first,
                 std::vector<ws::Ref<ws::GameObject>>& second, Pick& pick);
    std::string winText_, loseText_;
    float winShown_ = 0, loseShown_ = 0;
    bool formatted_ = false;
    Pick complete_, fail_;
};

/// Switches on one randomly chosen child at start.
class randomAnimalsCavas : public ws::Behaviour {
public:
    /// Upper end of the drawn index (whole part of a draw from 0 to maxAnimals).
    float maxAnimals = 0;

    void start() override;

    static void bind(ws::Registry& r);
};

/// Removes its object after `Time` seconds and plays the cash counter's animation.
class DestroyAfterSomeTime : public ws::Behaviour {
public:
    /// Seconds before removal. E.g. 1.5.
    float Time = 0;

    void start() override;
    void DestroyFun();

    static void bind(ws::Registry& r);
};
