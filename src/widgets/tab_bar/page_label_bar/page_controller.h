#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractScrollArea;
class QScrollBar;

// The controller of a horizontally paged view: a scroll area whose pages are each one viewport
// wide. It tells where the view is (a page position, fractional while the view moves) and moves
// it to a page; listeners hear every movement through changed().
class PageController : public QObject
{
    Q_OBJECT

public:
    explicit PageController(int initialPage = 0, QObject *parent = nullptr);

    int initialPage() const { return m_initialPage; }
    // Attaches the paged view (replacing any other) and moves it to the initial page.
    void attach(QAbstractScrollArea *view);
    void detach();
    // Whether a paged view is attached.
    bool hasClients() const { return !m_view.isNull(); }
    // The page position of the attached view; none without a view or before it has a width.
    std::optional<qreal> page() const;
    // Moves the view to a page at once, without animation.
    void jumpToPage(int page);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(qreal page);

    int m_initialPage;
    QPointer<QAbstractScrollArea> m_view;
    // The view's parts, read through pointers of their own: while the view is being destroyed
    // its bar and viewport still signal, and the view is no longer a scroll area by then.
    QPointer<QScrollBar> m_bar;
    QPointer<QWidget> m_viewport;
    std::optional<qreal> m_pending; // a page to be at, before the view could scroll that far
};
