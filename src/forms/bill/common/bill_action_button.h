#pragma once

#include <QString>

#include <functional>

class ExIconButton;

struct BillActionButtonOptions
{
    QString tooltip;
    int height = 33;
};

// One button of a bill form's button row, 120 wide or as wide as its text needs: the highlighted one
// (the posting action) in the deep primary colour with white text, the others on the canvas colour.
ExIconButton *billActionButton(const char *name, const QString &text, bool emphasised, std::function<void()> onPressed,
                               BillActionButtonOptions options = {});
