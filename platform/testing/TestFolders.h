#pragma once
// A scratch tree for one test: data, configuration, Windows and temporary folders point
// into a fresh temporary directory for the test's lifetime.
#include "runtime/Folders.h"

#include <QString>
#include <QTemporaryDir>

namespace rt::testing {

class ScratchFolders {
public:
    ScratchFolders()
    {
        using namespace rt::folders;
        const QString base = m_dir.path();
        setOverride(Kind::Data, base + "/data");
        setOverride(Kind::Config, base + "/config");
        setOverride(Kind::Windows, base + "/windows");
        setOverride(Kind::System, base + "/system");
        setOverride(Kind::Temp, base + "/tmp");
    }
    ~ScratchFolders() { rt::folders::clearOverrides(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + "/" + name; }

private:
    QTemporaryDir m_dir;
};

} // namespace rt::testing
