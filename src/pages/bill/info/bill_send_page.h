#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/pending_screen.h"

#include <QVariant>

class BM;

// The shipping view laid over a phone bill: its delivery and comment blocks with the final
// actions. Closes with 0 after a draft save, 2 after shipping, nothing when left otherwise.
class BillSendPage : public PendingScreen
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillSendPage";
    struct Args
    {
        BM *bm = nullptr;
        // The view works on a live bill, so it is opened typed only.
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BillSendPage(const Args &args);

private:
    BM *m_bm = nullptr;
};
