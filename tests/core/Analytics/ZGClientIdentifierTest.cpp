/*
 * Checks how an analytics client id is made. ZGAppSpecificID derives a 32-digit lowercase hex id
 * from a 16-byte machine id and an application id. ZGID128FromText parses machine-id text.
 * ZGClientIdentifier ties the two together and falls back to a stored random id. The fallback test
 * uses a throwaway preferences file and machine-id file in a QTemporaryDir, so no real machine
 * state is read or written.
 */
#include "Analytics/ZGClientIdentifier.h"
#include "Platform/ZGUserDefaults.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kApplicationID = QByteArray::fromHex("5f3c1a9e0b7d4c28a6e1f49d2b8c7a10");

TEST(ZGClientIdentifier, DerivesTheApplicationSpecificIdLikeSystemd)
{
    // The first result was given by `systemd-id128 machine-id --app-specific=5f3c…` on a
    // machine with that id; the second by HMAC-SHA256 computed independently.
    EXPECT_EQ(ZGAppSpecificID(QByteArray::fromHex("3d1219c7c4c5404aaa1f6d2a48adfda4"),
                              kApplicationID),
              "9c43cc5b58c4429ca1efaf452caa8961");
    EXPECT_EQ(ZGAppSpecificID(QByteArray::fromHex("00112233445566778899aabbccddeeff"),
                              kApplicationID),
              "036ca1b73adc43969ac39f313a4579a9");
    // Inputs of the wrong length give an empty string instead of an id: a 15-byte machine id here,
    // and an empty application id on the next line.
    EXPECT_TRUE(ZGAppSpecificID(QByteArray(15, 'x'), kApplicationID).isEmpty());
    EXPECT_TRUE(ZGAppSpecificID(kApplicationID, QByteArray()).isEmpty());
}

TEST(ZGClientIdentifier, ReadsOnlyWellFormedNonZeroIds)
{
    const QByteArray id = QByteArray::fromHex("3d1219c7c4c5404aaa1f6d2a48adfda4");
    // Accepted forms are a trailing newline, surrounding spaces, upper case, and dashes in the
    // canonical UUID places. A dash elsewhere, 31 or 33 digits, a non-hex digit, all zeros, empty
    // text and the word uninitialized all give an empty QByteArray.
    const struct
    {
        const char *text;
        QByteArray expected;
    } cases[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", id},
        {"  3D1219C7C4C5404AAA1F6D2A48ADFDA4 ", id},
        {"3d1219c7-c4c5-404a-aa1f-6d2a48adfda4", id},
        {"uninitialized\n", {}},
        {"3d1219c7c4c5404aaa1f6d2a48adfda", {}},
        {"3d1219c7c4c5404aaa1f6d2a48adfda4f", {}},
        {"3d1219c7c4c5404aaa1f6d2a48adfdag", {}},
        {"3d1219c7c4c5404a-aa1f6d2a48adfda4", {}},
        {"00000000000000000000000000000000", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZGID128FromText(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ZGClientIdentifier, FallsBackToOneStoredRandomIdWithoutAMachineId)
{
    QTemporaryDir dir;
    ZGUserDefaults defaults(dir.filePath("prefs.ini"));
    const QString machineIDPath = dir.filePath("machine-id");

    QFile file(machineIDPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    file.close();
    // This expects the same value as the first derivation in the test above, so ZGClientIdentifier
    // derives with kApplicationID. When the machine id is usable, nothing is stored.
    EXPECT_EQ(ZGClientIdentifier(machineIDPath, defaults), "9c43cc5b58c4429ca1efaf452caa8961");
    EXPECT_FALSE(defaults.objectForKey(kAnalyticsClientID).isValid());

    const QString missing = dir.filePath("no-such-file");
    // Without a machine-id file the id is random and repeats on the next call. It is also written
    // through to prefs.ini, since a fresh ZGUserDefaults on the same file reads it back.
    const QString random = ZGClientIdentifier(missing, defaults);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(random).hasMatch()) << random.toStdString();
    EXPECT_EQ(ZGClientIdentifier(missing, defaults), random);
    EXPECT_EQ(ZGUserDefaults(dir.filePath("prefs.ini")).stringForKey(kAnalyticsClientID), random);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("uninitialized\n");
    file.close();
    // A machine-id file holding uninitialized counts as no machine id, so the stored random id
    // comes back instead of a new one.
    EXPECT_EQ(ZGClientIdentifier(machineIDPath, defaults), random);
}

} // namespace
