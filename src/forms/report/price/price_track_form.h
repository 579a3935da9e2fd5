#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// The prices last given to each partner for each goods. A small form that names the goods until
// the full report lands.
class PriceTrackForm : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PriceTrackForm";
    struct Args
    {
        qint64 goodsId = 0; // 0: no goods chosen yet
        qint64 tpId = 0;    // 0: no partner chosen yet
        // Reads "goodsId" and "tpId", optional integers.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit PriceTrackForm(const Args &args);

    qint64 goodsId() const { return m_args.goodsId; }
    // The goods' name once its record has come; empty before.
    const QString &goodsName() const { return m_goodsName; }

protected:
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    Args m_args;
    QString m_goodsName;
};
