#pragma once

#include "entity/base/owner_entity.h"
#include "util/life_guard.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <optional>

class ClickItem;

// The promotion code of the firm's online shop: a mini-program code the service makes for the
// shop's home page, with the firm's logo in its middle. The salesperson chosen here is credited
// with the orders placed through the code; "分享" saves the code with the logo as a PNG picture.
class MallQrCodePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"MallQrCodePage";
    using Args = NoRouteArgs;

    // The capture area's side and the pixel ratio the saved picture is rendered at.
    static constexpr int kCodeSide = 296;
    static constexpr double kShareRatio = 6;
    static constexpr int kCircleDiameter = 134;
    static constexpr int kLogoSide = 128;

    MallQrCodePage();
    ~MallQrCodePage() override;

    // The salesperson the code credits: at first the default one, without id.
    const OwnerData &owner() const { return m_owner; }
    // The stored name of the code picture; none while a code is being made.
    const std::optional<QString> &codeName() const { return m_codeName; }
    // True until the code picture has arrived.
    bool codeLoading() const { return m_loading; }
    // Code, white circle and logo: what "分享" renders; nullptr while no code is named.
    QWidget *captureArea() const { return m_captureArea; }
    ClickItem *ownerRow() const { return m_ownerRow; }

    // Asks the service for the code of the shop's home path, credited to the salesperson.
    QCoro::Task<void> buildPageAcCode();
    // The salesperson sheet; a choice (the same salesperson too) asks for a new code.
    QCoro::Task<void> chooseOwner();
    // Saves the capture area as a PNG picture through the save dialog.
    QCoro::Task<void> share();

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QWidget *buildCodeArea();
    QCoro::Task<void> fetchCode(QString name, int request);

    OwnerData m_owner;
    std::optional<QString> m_codeName;
    std::optional<QByteArray> m_codePicture;
    bool m_loading = true;
    // Counts the code requests: only the latest one's answer and picture are shown.
    int m_request = 0;
    QWidget *m_captureArea = nullptr;
    ClickItem *m_ownerRow = nullptr;
    LifeGuard m_life;
};
