# Feeds the window system's input queue as a display would.
find_package(Qt5 5.15 REQUIRED COMPONENTS Gui)
target_link_libraries(${VYX_TEST_TARGET} PRIVATE Qt5::GuiPrivate)
