#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

// Asks which type of bill one or more selected bills should become. It is given the type of each
// selected bill, in selection order, and closes with the chosen target type, or with no value when
// the user gives up. It sends nothing: the bill lists merge with the answer, the bill page
// converts its open bill.
class BillBatchMergePage : public QWidget
{
    Q_OBJECT
public:
    explicit BillBatchMergePage(QList<qint64> typeIds, QWidget *parent = nullptr);

    // The page as a floating dialog `width` wide (400 on the phone list and the bill page, 520 on
    // the desktop bill list); the chosen target type, none after "放弃" or a dismissal.
    static QCoro::Task<std::optional<qint64>> show(QList<qint64> typeIds, int width = 400);

    // The targets each kind of bill can become; account bills belong to no kind.
    static const QList<qint64> &goodsTargets();
    // "goods", "cash", "exp", or empty for a type of no kind.
    static QString kindOf(qint64 typeId);

    qint64 chosenType() const { return m_chosen; }
    const QList<qint64> &offeredTypes() const { return m_offered; }
    const QString &errorText() const { return m_error; }
    const QStringList &kinds() const { return m_kinds; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void redraw();
    void finish(std::optional<qint64> answer);

    QList<qint64> m_typeIds;
    qint64 m_chosen = 0;
    QList<qint64> m_offered;
    QString m_error;
    QStringList m_kinds;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    bool m_closing = false;
};
