#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ExIconButton;
class SuperRichText;

// Asks whether the ticked bills of the bill list are to be placed or shipped at once. It shows the
// count, a warning for large batches and the rules of the two actions; the list gives the two
// actions, which close the sheet and send the batch.
class BillBatchProcess : public QWidget
{
    Q_OBJECT
public:
    // Above this many bills the question warns that the batch will be slow.
    static constexpr int kSlowCount = 100;

    BillBatchProcess(int count, std::function<void()> onPlace, std::function<void()> onShip, QWidget *parent = nullptr);

    // The question as shown, with the "┋" marks around the count.
    static QString questionText(int count);

    SuperRichText *question() const { return m_question; }
    ExIconButton *placeButton() const { return m_place; }
    ExIconButton *shipButton() const { return m_ship; }

private:
    SuperRichText *m_question = nullptr;
    ExIconButton *m_place = nullptr;
    ExIconButton *m_ship = nullptr;
};
