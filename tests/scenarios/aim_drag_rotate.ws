#! args --assets $TESTS/data/aim
# A drag that starts on the model spins it about the vertical axis; let go, it eases back to
# its rest rotation. A drag that starts elsewhere leaves it alone.
load 0
axis "Mouse X" 3
pointer 300 650
hold Mouse0
frames 3
expect @Viewer.MouseDragRotate.dragging == false
expect @Viewer.eulerAngles.y == 0
release Mouse0
frames 1
pointer 640 576
hold Mouse0
frames 3
expect @Viewer.MouseDragRotate.dragging == true
expect @Viewer.MouseDragRotate.flag == false
# 15 degrees a frame about the world's down axis: y goes down.
expect @Viewer.eulerAngles.y < 360
expect @Viewer.eulerAngles.y > 300
release Mouse0
axis "Mouse X" 0
frames 2
expect @Viewer.MouseDragRotate.flag == true
expect @Viewer.MouseDragRotate.dragging == false
expect @Viewer.eulerAngles.y > 300
wait 2
expect @Viewer.eulerAngles.y == 0 ~ 0.01
