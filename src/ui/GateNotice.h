#pragma once

#include "usercentre/core/FeatureGates.h"

class QWidget;

// Shows the refusal of a level gate as its table row says (nothing for a silent gate).
class GateNotice
{
public:
    static void show(QWidget* owner, FeatureGates::Operation operation);
    // True when the level passes; otherwise the refusal has been shown.
    static bool pass(QWidget* owner, FeatureGates::Operation operation, const QString& level);
};
