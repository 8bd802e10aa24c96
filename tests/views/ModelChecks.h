/*
 * Turns every warning from Qt's model tester into a gtest failure while a CheckedModel lives. The
 * constructor installs Handler before creating the tester in Warning mode, so the checks the
 * tester runs at once are caught too. The destructor drops the tester before restoring the earlier
 * handler.
 */
#pragma once

#include <QAbstractItemModelTester>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace hl::test {

// Runs Qt's model checks for as long as it lives; every rule the model breaks fails the test.
class CheckedModel {
public:
    explicit CheckedModel(QAbstractItemModel* model) {
        s_previous = qInstallMessageHandler(&CheckedModel::Handler);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~CheckedModel() {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
    }
    CheckedModel(const CheckedModel&) = delete;
    CheckedModel& operator=(const CheckedModel&) = delete;

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only non-debug messages of the qt.modeltest category fail the test; all others pass on
        // to the handler that was installed before.
        if (context.category && std::strcmp(context.category, "qt.modeltest") == 0 && type != QtDebugMsg) {
            ADD_FAILURE() << "model check: " << message.toStdString();
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace hl::test
