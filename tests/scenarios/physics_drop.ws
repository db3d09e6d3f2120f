#! args --assets $TESTS/data/physics
# A crate dropped on the floor comes to rest on it; a kinematic ball hangs in the air until
# it is let go; refused values keep the old ones and say where they came from.
frames 1
expect-log "PHYSICS: BoxCollider on 'Broken': size (-1, 2, 1) must be finite and not negative; kept (1, 1, 1)"
expect @Crate.position.y > 2.9
wait 2
expect @Crate.position.y == 0.5 ~ 0.03
expect @Held.position.y == 3
set @Held.RigidBody.isKinematic false
wait 2
expect @Held.position.y == 0.5 ~ 0.03
expect @Held.position.x == 3 ~ 0.001
set @Crate.RigidBody.mass -5
expect-log "PHYSICS: RigidBody on 'Crate': mass -5 is not allowed"
expect @Crate.RigidBody.mass == 2
