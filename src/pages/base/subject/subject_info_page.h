#pragma once

#include "entity/base/shop_init_acnt_entity.h"
#include "entity/base/subject_account_entity.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class SubjectItem;

// Adds or changes one account subject under a parent code: its name and display order, and for
// a settlement account ("10") its opening balance at each institution. A save the server accepted
// closes the screen with the subject as a money line (code and name, amount 0, not selected);
// with continuous adding (never for "10") it stays open, emptied of its name, for the next one.
// Leaving without a save closes it with nothing.
class SubjectInfoPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"SubjectInfoPage";
    static constexpr int kTitleWidth = 110;
    struct Args
    {
        std::optional<SubjectAccountData> subject; // none: a new subject
        // The parent code ("10": settlement accounts, "6003": income, else expenses).
        QString parCode = QStringLiteral("10");
        bool continuous = false; // after a save, stays open for the next subject
        // Reads "parCode" (a text; "10" when absent); a new subject, one at a time.
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit SubjectInfoPage(const Args &args);
    ~SubjectInfoPage() override;

    // Opens the editor as a floating window `width` wide (none: the default size) after the
    // rights check of the navigation; the saved subject's money line, none when left unsaved.
    static QCoro::Task<std::shared_ptr<SubjectItem>> open(Args args, std::optional<int> width = std::nullopt);
    // A new subject under parCode, without continuous adding.
    static QCoro::Task<std::shared_ptr<SubjectItem>> create(QString parCode, std::optional<int> width = std::nullopt);

    // The subject kind the empty-name message names: "结算账户", "收入" or "费用".
    static QString kindName(const QString &parCode);

    // The fields, once the body is built.
    TextEditor *nameField() const { return m_name; }
    TextEditor *orderField() const { return m_order; }
    // The opening-balance fields, in the entries' order.
    QList<TextEditor *> openingFields() const;
    // The amount row (taps open the ledger in the phone layout).
    QWidget *amountRow() const { return m_amountRow; }
    const QList<ShopInitAcntData> &openings() const { return m_openings; }
    // A save is waiting for the server.
    bool saving() const { return m_saving; }
    // The opening balances have been asked for and answered.
    bool openingsLoaded() const { return m_openingsLoaded; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> save();
    QWidget *buildMainCard();
    QWidget *buildOpeningCard();
    void openLedger();

    Args m_args;
    // The entries, kept over a rebuild of the body.
    QString m_nameText;
    QString m_orderText;
    QList<ShopInitAcntData> m_openings;
    bool m_openingsLoaded = false;
    bool m_saving = false;
    QPointer<TextEditor> m_name;
    QPointer<TextEditor> m_order;
    QList<QPointer<TextEditor>> m_openingFields;
    QPointer<QWidget> m_amountRow;
};
