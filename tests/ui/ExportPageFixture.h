#pragma once
// The export page shown in the window, with export services that record
// what each export is asked for.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/FtpAccounts.h"
#include "core/IniFile.h"
#include "core/Settings.h"
#include "exchange/VantreloExporter.h"
#include "tests/ui/ExchangePagesFixture.h"
#include "ui/overview/AuswahlStrip.h"
#include "ui/overview/PeriodStrip.h"
#include "ui/widgets/DelayTimer.h"
#include "ui/widgets/Expander.h"
#include "ui/window/Selection.h"

class ExportPageTest : public ExchangePagesFixture {
protected:
    void WindowShown() override { window->ShowExportPage(); }

    // Runs the action and gives the record the export got.
    TExportEinstRec Run(const std::function<void()>& action) {
        const size_t before = services->Exports().size();
        action();
        EXPECT_TRUE(waitForJob());
        const std::vector<TExportEinstRec> exports = services->Exports();
        EXPECT_EQ(exports.size(), before + 1);
        return exports.empty() ? TExportEinstRec() : exports.back();
    }

    std::shared_ptr<ScriptedExportServices> services = std::make_shared<ScriptedExportServices>();
    TScopedService<SetExportServices> scope{services};
};
