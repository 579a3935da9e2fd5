#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/price_level_entity.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

struct TextStyle;

// What the customer and supplier batch pages share: the status choice, the labels and the one
// request that changes the partners.
namespace BatchEditTp {

// "不变", "启用", "停用", translated; a choice's position is what the pages keep.
QStringList statusChoices();
// The "status" a choice sends: 1 for "启用", 0 for "停用", none for "不变".
std::optional<qint64> statusOfChoice(int choice);
// The picked labels under the labels row: amber-outlined chips in wrapping rows.
QWidget *labelChips(const QList<CustomerLabelData> &labels);
// The label page titled title over the current labels: the list it answers, none when it was
// left without one. The batch pages open it in a window of their own size.
QCoro::Task<std::optional<QList<CustomerLabelData>>> pickLabels(QString title, QList<CustomerLabelData> current,
                                                               ToOptions options = {.height = 640, .width = 520});
// The salesperson sheet over the firm's staff, current ticked; onPicked gets the one chosen.
void pickOwner(const std::optional<OwnerData> &current, std::function<void(const OwnerData &)> onPicked);
// The label ids as the body carries them.
Json labelIds(const QList<CustomerLabelData> &labels);
// Only a user who may change trading partners sends a batch edit; the others are told so.
bool mayModifyTp();
// POSTs body to path; on an answer code of 0 shows successToast and answers true. A refusal or a
// failure has been told by the client; another code is told with the server's message.
QCoro::Task<bool> sendBatch(QString path, Json body, QString successToast);

} // namespace BatchEditTp

// What a batch page is opened with: the ticked partners. Opened typed only.
struct BatchEditTpArgs
{
    QList<qint64> ids;    // the partners to change, sent as "id_list"
    bool editAll = false; // sent as "edit_all"; the lists pass false
    static Result<BatchEditTpArgs> fromVariant(const QVariant &arguments);
};

// The base of the customer and supplier batch pages: the ticked partners, the comment, status and
// labels both change, the label page and the one save request.
class BatchEditTpPage : public InfoPageState
{
    Q_OBJECT
protected:
    explicit BatchEditTpPage(const BatchEditTpArgs &args);

    // The status choice among "不变", "启用", "停用" titled title, kept in m_status.
    QWidget *statusChoice(const QString &title, const TextStyle &style, const QString &name);
    // The body a save sends now: "edit_all", "id_list", then only the filled fields.
    virtual Json saveBody() const = 0;
    // "edit_all" and "id_list", with which every body starts.
    Json bodyHead() const;
    // Sends saveBody() to path and closes with true after a save.
    QCoro::Task<void> saveBatch(QString path, QString successToast);
    QCoro::Task<void> pickLabels(QString title);

    QList<qint64> m_ids;
    bool m_editAll = false;
    QString m_comment;
    int m_status = 0; // position among "不变", "启用", "停用"
    QList<CustomerLabelData> m_labels;
    bool m_saving = false;
};

// Changes the ticked customers in one request; closes with true after a save.
class BatchEditCustomerPage : public BatchEditTpPage
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BatchEditCustomerPage";
    using Args = BatchEditTpArgs;
    explicit BatchEditCustomerPage(const Args &args);

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    Json saveBody() const override;
    QCoro::Task<void> pickLevel();
    QCoro::Task<void> pickBirthday();
    void pickOwner();

    std::optional<PriceLevelData> m_level;
    QString m_discount;
    QString m_settleDays; // empty: every customer keeps his own period
    std::optional<QDate> m_birthdayDate;
    QString m_birthday;
    std::optional<OwnerData> m_owner;
};
