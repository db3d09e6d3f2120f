#! args --assets $TESTS/data/anim
# Paths: the raft follows the data path "river" from its first frame and carries its
# passenger; the stag walks to the start of the scene path "Flee1" before following it.
# The muzzle's particle and the score keeper's sum.
load "Stag Field"
expect @Raft.PathFollower.following == true
wait 2
expect @Raft.position.z == 2 ~ 0.05
expect @Raft/Passenger.position.z == 2 ~ 0.05
expect @Raft/Passenger.position.y == 1 ~ 0.001
call @Stag.PathFollower.Follow "Flee1"
wait 2.5
expect @Stag.position.z == 15 ~ 0.1
wait 5
expect @Stag.PathFollower.segment == 0
expect @Stag.position.x > 0
call @Muzzle.ParticleSystem.Emit 1
expect @Muzzle.ParticleSystem.particleCount == 1
wait 0.6
expect @Muzzle.ParticleSystem.particleCount == 0
call @Tally.ScoreKeeper.AddPoints 50
call @Tally.ScoreKeeper.AddPoints 10
expect @Tally.ScoreKeeper.total == 60
expect @Tally.ScoreKeeper.kills == 2
