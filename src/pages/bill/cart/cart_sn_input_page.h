#pragma once

#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class DeskTopKeyboardPress;
class ExIconButton;
class MousePanScrollView;
class QGridLayout;
class QKeyEvent;
class TextEditor;
enum class KeyEventResult;

// Enters, scans, pastes, picks and removes the serial numbers of one SKU line. The caller's list
// is edited in place; when the page closes the caller takes its count as the line's quantity.
class CartSnInputPage : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QStringList *snList = nullptr; // the SKU line's serial numbers, changed in place
        QStringList stockList;         // the serial numbers in stock for the SKU in the warehouse
        bool checkStock = false;       // only numbers in stock may be entered (stock-out)
        bool editable = false;         // the list may be changed (a draft)
    };

    explicit CartSnInputPage(Params params, QWidget *parent = nullptr);
    ~CartSnInputPage() override;

    // Opens the page as a dialog over the window and ends when it closes.
    static QCoro::Task<void> open(Params params);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Typed, scanned or pasted text: split into serial numbers, each added in turn.
    void submitSnCode(const QString &text);
    // One serial number: chosen or taken back (in stock), appended or refused (no stock check).
    void addSnCode(const QString &code);
    // The entries of the list, made anew from the serial numbers and the stock.
    void buildSnListWidget();
    void redraw();
    void refuse(const QString &message);
    void scrollToEnd();
    void tapEntry(const QString &code, int index, bool add);
    void countPressed();
    QCoro::Task<void> scanCode();
    QCoro::Task<void> clearAll();
    KeyEventResult onKey(QKeyEvent *event);
    void closePage();

    QStringList &list();

    Params m_params;
    QStringList m_ownList; // stands in when a caller gave no list
    bool m_closed = false;
    TextEditor *m_input = nullptr;
    ExIconButton *m_scan = nullptr;
    ExIconButton *m_count = nullptr;
    MousePanScrollView *m_scroll = nullptr;
    QWidget *m_entries = nullptr;
    QGridLayout *m_grid = nullptr;
    DeskTopKeyboardPress *m_keys = nullptr;
};
