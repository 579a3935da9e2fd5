#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

// The base of every dashboard block that shows data. A block never loads by itself: its host
// (the desktop block column, the phone home page) asks it through loadData, after the list was
// built and on every refresh.
class HomeBlockState : public QWidget
{
    Q_OBJECT
public:
    explicit HomeBlockState(QWidget *parent = nullptr) : QWidget(parent) {}

    // (Re)loads the block's data and redraws it while it is still there.
    virtual QCoro::Task<void> loadData() = 0;

    // A host's ask: loadData, not awaited (the block redraws itself when its data is in), counted
    // so that a host's passes can be told apart.
    void hostLoad()
    {
        ++m_hostLoads;
        loadData();
    }
    int hostLoads() const { return m_hostLoads; }

    // The state of the last load. A block whose answer failed covers its figures with a notice
    // (figures it never got are not shown as if they were real), and a tap on the notice loads
    // again; a load that succeeds takes the notice away.
    void showLoadFailed(bool failed);
    bool loadFailed() const;
    // The state an answer leaves: the failure state unless ok, which it gives back.
    bool tookAnswer(bool ok)
    {
        showLoadFailed(!ok);
        return ok;
    }

private:
    int m_hostLoads = 0;
    QPointer<QWidget> m_failedCover;
};

// The handle through which a host reaches the state of one entry of its block list. Every build
// of the list makes new keys, so a rebuilt list never reaches the states of the one before.
class HomeBlockKey
{
public:
    HomeBlockKey();

    quint64 id() const { return m_id; }
    // The block widget that carries the key, while it exists; none for empty spaces.
    QWidget *widget() const { return m_widget.data(); }
    // The block's state while it exists and loads data; none for empty spaces and for blocks
    // that load nothing.
    HomeBlockState *currentState() const { return qobject_cast<HomeBlockState *>(m_widget.data()); }
    void attach(QWidget *block) { m_widget = block; }

    bool operator==(const HomeBlockKey &other) const { return m_id == other.m_id; }

private:
    quint64 m_id;
    QPointer<QWidget> m_widget;
};
