#pragma once

#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QString>

class ItemEditor;
class ItemSwitch;

// "蓝牙小票打印设置": the firm's receipt printer settings kept on the server (paper fed before and
// after printing, the cash drawer and the paper cut after printing), which every Bluetooth print
// sends along. Without settings loaded the page starts from 0 lines and both switches off. It
// closes with true once the server took a save; leaving otherwise changes nothing.
class ReceiptConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"ReceiptConfigPage";
    using Args = NoRouteArgs;

    explicit ReceiptConfigPage(QWidget *parent = nullptr);

    bool cutPaper() const { return m_cutPaper; }
    bool openTill() const { return m_openTill; }
    QString iniLines() const { return m_iniLines; }
    QString endLines() const { return m_endLines; }
    bool saving() const { return m_saving; }

    ItemSwitch *cutPaperSwitch() const { return m_cutSwitch; }
    ItemSwitch *openTillSwitch() const { return m_tillSwitch; }
    ItemEditor *iniLinesEditor() const { return m_iniEditor; }
    ItemEditor *endLinesEditor() const { return m_endEditor; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    QCoro::Task<void> save();

    // The typed texts, apart from the fields so that a rebuild keeps them.
    QString m_iniLines;
    QString m_endLines;
    bool m_openTill = false;
    bool m_cutPaper = false;
    bool m_saving = false;
    ItemSwitch *m_cutSwitch = nullptr;
    ItemSwitch *m_tillSwitch = nullptr;
    ItemEditor *m_iniEditor = nullptr;
    ItemEditor *m_endEditor = nullptr;
};
