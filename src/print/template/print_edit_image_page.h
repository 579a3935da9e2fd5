#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/screen/info_page_state.h"

// The editor of one image row of a bill print template, opened by the template editor (800 wide on
// the desktop).
class PrintEditImagePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditImagePage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 800;

    explicit PrintEditImagePage(const Args &args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    Args m_args;
};
