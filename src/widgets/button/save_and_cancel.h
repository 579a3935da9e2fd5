#pragma once

#include "widgets/layout/flex_list.h"

#include <functional>
#include <optional>

class ExIconButton;

// The pair at the foot of dialogs and forms: "放弃" on the left, the save button on the right,
// sharing the row equally 20 apart. One of the two is highlighted in the deep primary colour.
class SaveAndCancel : public FlexList
{
    Q_OBJECT

public:
    struct Params
    {
        std::function<void()> onCancel;
        std::function<void()> onSave; // may start work of its own; the button does not wait
        QMargins padding{10, 0, 10, 0};
        QMargins margin{0, 10, 0, 10};
        bool skipTraversal = true;
        QString saveText; // empty: "保存"
        std::optional<int> height;
        bool highlightSave = true;
    };

    // Each button's label box; the button itself takes its half of the row.
    static constexpr int kLabelWidth = 120;
    static constexpr int kGap = 20;

    explicit SaveAndCancel(Params params, QWidget *parent = nullptr);

    ExIconButton *cancelButton() const { return m_cancel; }
    ExIconButton *saveButton() const { return m_save; }

private:
    SaveAndCancel(const Params &params, ExIconButton *cancel, ExIconButton *save, QWidget *parent);
    ExIconButton *m_cancel;
    ExIconButton *m_save;
};
