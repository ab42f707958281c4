#pragma once

#include <QFont>

// The two faces the views ask for, each with a CJK fallback so that Chinese text renders
// on machines without them. Sizes are points.
class Fonts
{
public:
    static QFont yahei(int pointSize, bool bold = false);
    static QFont song(int pointSize, bool bold = false);
};
