#pragma once

#include "util/life_guard.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <memory>
#include <type_traits>
#include <vector>

class BM;
class BillEdit;
class CartGoods;

// Tells the screens of one bill that it changed, so they redraw from this one signal instead of
// being told after each call. Owned by the bill (BM::notifier()).
class BillNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Once per edit, when the outermost edit ends.
    void changed();

private:
    friend class BillEdit;
    // The edits whose code is running now, innermost last. An asynchronous edit waiting on an
    // answer is not among them, so edits made meanwhile are told of on their own.
    std::vector<BillEdit *> m_running;
    bool m_telling = false;
};

// One edit of a bill: taken at the start of every operation of the bill, its goods lines, SKU
// lines, money lines or phone cart that changes what a bill screen shows, and by a caller that
// makes several changes (or sets fields) as one edit. The bill's notifier tells of it once, when
// the outermost edit ends; an edit begun inside another is part of it. A listener's own edits
// while it is told are part of the change it was told of. Without a bill (a line of none) it does
// nothing.
//
// An operation that awaits holds its edit across the awaits and awaits through wait(): while it
// waits its edit stands aside, so that other edits meanwhile are told of at once, and what runs
// inside the awaited operation still belongs to this edit. An edit whose bill is gone when it
// resumes or ends tells nothing and touches nothing.
class BillEdit
{
public:
    explicit BillEdit(BM *bm);
    // An edit of the bill the goods line belongs to (for its SKU lines).
    explicit BillEdit(const CartGoods *line);
    ~BillEdit();
    BillEdit(const BillEdit &) = delete;
    BillEdit &operator=(const BillEdit &) = delete;

    template <class T> QCoro::Task<T> wait(QCoro::Task<T> task)
    {
        const Aside aside(*this);
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            co_return co_await std::move(task);
    }

private:
    // Takes the edit out of the running ones for the time of a wait, and back when it resumes.
    class Aside
    {
    public:
        explicit Aside(BillEdit &edit) : m_edit(edit) { m_edit.leave(); }
        ~Aside() { m_edit.enter(); }
        Aside(const Aside &) = delete;
        Aside &operator=(const Aside &) = delete;

    private:
        BillEdit &m_edit;
    };

    void enter();
    void leave();

    BillNotifier *m_notifier = nullptr; // valid while m_bill holds
    Alive m_bill;
    // The edit this one began inside; once that has ended (it did not wait for this one), this
    // edit tells of itself.
    bool m_inner = false;
    std::weak_ptr<const char> m_outer;
    std::shared_ptr<const char> m_open; // made when an edit begins inside this one
};
