// Runs some tests of this program again in a child of their own, on an
// offscreen screen of a given size and scale, since both are fixed when
// the application starts.
#pragma once

#include <QString>

struct ScreenRun {
    int exitCode = -1;
    QString output;
};

// The child runs the tests that the filter names with the screen given,
// QT_SCALE_FACTOR set to scale; the output is kept for the failure message.
ScreenRun RerunOnScreen(const QString& gtestFilter, int width, int height, double scale);

// True in such a child (so that the parent's own rerun test does not recurse).
bool InScreenRerun();
