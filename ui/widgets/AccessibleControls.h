#pragma once
// What a screen reader is told of the controls whose look is not what Qt
// assumes of their class: the slide switch (a check box drawn 44 x 24 that
// takes a tap anywhere, where Qt reports the 14 x 14 box it never draws), the
// push button that stays down (TToggleButton: Qt calls every checkable
// button a check box) and the overview's filter field (a frame to Qt, a
// button to the user). Qt asks its own interfaces first for its own
// classes: these are classes of ours.

// Installs the accessible interfaces of these controls; once is enough,
// more calls change nothing. The window calls it before it makes a control.
void InstallAccessibleControls();
