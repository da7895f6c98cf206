/*
 * Tests ZGResourcePath's lookup order: first the folder named by LOOPSMITH_RESOURCES, then the
 * Resources folder under LOOPSMITH_SOURCE_DIR, then the program's installed share folder, and
 * otherwise an empty string. The fixture saves both variables before each test and restores them
 * afterwards, so one test's settings never leak into another.
 */
#include "Platform/ZGResources.h"
#include "EffectsTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets the two variables for one test and puts the old values back.
class ZGResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_resources = qgetenv("LOOPSMITH_RESOURCES");
        m_source = qgetenv("LOOPSMITH_SOURCE_DIR");
    }
    void TearDown() override
    {
        restore("LOOPSMITH_RESOURCES", m_resources);
        restore("LOOPSMITH_SOURCE_DIR", m_source);
    }
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv returns a null array for an unset variable. That keeps "was unset" apart from
        // "was set to empty", so an unset variable is removed again instead of being set to an
        // empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QByteArray m_resources, m_source;
};

} // namespace

TEST_F(ZGResourcesTest, OverrideFirstThenSourceTreeElseNothing)
{
    QTemporaryDir override, source;
    // This name exists only in the override folder, and the name made below exists only in the
    // source tree. Each lookup can therefore succeed at only one place.
    QDir(override.path()).mkpath("Image Effect");
    QDir(source.path()).mkpath("Resources/Only In Source");
    qputenv("LOOPSMITH_RESOURCES", QFile::encodeName(override.path()));
    qputenv("LOOPSMITH_SOURCE_DIR", QFile::encodeName(source.path()));

    EXPECT_EQ(ZGResourcePath("Image Effect"), override.path() + "/Image Effect");
    EXPECT_EQ(ZGResourcePath("Only In Source"), source.path() + "/Resources/Only In Source");
    // An empty name resolves to the override folder itself, with no trailing separator.
    EXPECT_EQ(ZGResourcePath(""), override.path());
    EXPECT_TRUE(ZGResourcePath("Nothing Here").isEmpty());

    // Without an override, programs find the resources beside them (bin/../share/loopsmith).
    qunsetenv("LOOPSMITH_RESOURCES");
    // The source tree still has no "Image Effect", so this match can only come from the installed
    // location.
    const QString found = ZGResourcePath("Image Effect");
    EXPECT_TRUE(found.endsWith("/share/loopsmith/Image Effect")) << found.toStdString();
}
