/*
 * Holds the shipped Russian .ts file against the texts in the program's sources. read_ts() turns a
 * .ts file into entries grouped by context, and keys_of() reduces them to keys of context and
 * source text. One test looks at the translations themselves; the other has lupdate write a fresh
 * file from the sources and compares the two sets of keys in both directions.
 */
#include <QtTest>
#include <QXmlStreamReader>

namespace {

struct Entry
{
    QString source;
    QString translation;
    bool unfinished = false;
};

// context -> entries of a .ts file
QMap<QString, QList<Entry>> read_ts(const QString &path)
{
    QMap<QString, QList<Entry>> contexts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // Stays in force for the messages that follow, until the next context gives its name.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Starts from a blank entry, so nothing of the message before is carried over.
            entry = Entry();
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the current start tag, so they are read before
            // readElementText() moves past it.
            entry.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // Takes plain text only: a translation with elements inside, such as plural forms,
            // raises a reader error and ends in the qFatal() below.
            entry.translation = xml.readElementText();
            contexts[context] << entry;
        }
    }
    // atEnd() is also true after an error, so without this check a damaged file would pass for a
    // short one.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return contexts;
}

// Entries with the same context and source text become one key, whatever their translations are.
QSet<QString> keys_of(const QMap<QString, QList<Entry>> &contexts)
{
    QSet<QString> keys;
    for (auto context = contexts.cbegin(); context != contexts.cend(); ++context)
        for (const Entry &entry : context.value())
            keys << context.key() + QLatin1Char('|') + entry.source;
    return keys;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void every_text_translated();
    void every_program_text_in_the_file();
};

void TestTranslations::every_text_translated()
{
    const auto contexts = read_ts(QStringLiteral(ZOR_SOURCE_DIR "/data/ZOR_Obj_List_ru_RU.ts"));
    // A file read as nearly empty would pass the loop below with nothing to check.
    QVERIFY(contexts.size() >= 5);
    for (auto context = contexts.cbegin(); context != contexts.cend(); ++context)
        for (const Entry &entry : context.value())
            QVERIFY2(!entry.unfinished && !entry.translation.isEmpty(),
                     qPrintable(context.key() + QStringLiteral(": ") + entry.source));
}

// The file must hold every text the program translates, as the sources have it now.
void TestTranslations::every_program_text_in_the_file()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(ZOR_SOURCE_DIR));
    // These are the source folders searched. A folder left out makes its texts in the shipped file
    // look no longer used.
    lupdate.start(QStringLiteral(ZOR_LUPDATE),
                  {"-silent", "-no-obsolete", "-locations", "none", "-I", ".", "base", "astro", "gui", "app", "tcs", "list", "sky", "plan", "doc",
                   "-ts", fresh});
    // Also false when lupdate cannot be started at all, not only after 60 seconds.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QSet<QString> in_sources = keys_of(read_ts(fresh));
    const QSet<QString> in_file = keys_of(read_ts(QStringLiteral(ZOR_SOURCE_DIR "/data/ZOR_Obj_List_ru_RU.ts")));
    // Makes sure that lupdate really found the sources before the sets are compared.
    QVERIFY(in_sources.size() > 100);
    const QSet<QString> missing = in_sources - in_file;
    const QSet<QString> stale = in_file - in_sources;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + QStringList(missing.values()).join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no longer used: ") + QStringList(stale.values()).join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
