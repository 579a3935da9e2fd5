#pragma once

#include "widgets/layout/flex_list.h"

#include <functional>

class ExIconButton;

// A minus button, the middle widget and a plus button in a row.
class AddDecItem : public FlexList
{
    Q_OBJECT

public:
    struct Params
    {
        QWidget *child = nullptr; // the middle widget; the row takes ownership
        std::function<void()> onAdd;
        std::function<void()> onDec;
    };

    static constexpr int kMinusGlyph = 58883;
    static constexpr int kPlusGlyph = 59104;

    explicit AddDecItem(Params params, QWidget *parent = nullptr);

    ExIconButton *decButton() const { return m_dec; }
    ExIconButton *addButton() const { return m_add; }

private:
    AddDecItem(ExIconButton *dec, QWidget *child, ExIconButton *add, QWidget *parent);
    ExIconButton *m_dec;
    ExIconButton *m_add;
};
