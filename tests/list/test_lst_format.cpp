/*
 * Pins down how one text line of a list becomes an entry and how an entry becomes a line again,
 * then where a list may be saved and how a whole file is cut into lines. Most checks are table
 * driven: a data function fills named rows, and its partner fetches one row and compares the
 * result of a free function with the expected columns. The reading and writing halves meet in the
 * read-back test, which feeds a written line straight to the parser. The folder and line-splitting
 * tests work on real files in temporary directories, and the folder test also changes HOME for a
 * few calls.
 */
#include "list/lst_format.h"
#include "list/save_place.h"

#include <QtTest>

// Qt Test runs the private slots as tests and calls the slot of the same name ending in _data
// first, once, to build the rows. A column name and type there must match the QFETCH in the
// partner, because the match is made at run time and not by the compiler.
class TestLstFormat : public QObject
{
    Q_OBJECT

private slots:
    void save_place_data();
    void save_place();
    void writable_folders();
    void object_line_test_data();
    void object_line_test();
    void parse_data();
    void parse();
    void date_epochs_data();
    void date_epochs();
    void describes_object_test_data();
    void describes_object_test();
    void written_lines_data();
    void written_lines();
    void written_lines_read_back_data();
    void written_lines_read_back();
    void text_lines_as_read_line_data();
    void text_lines_as_read_line();
};

void TestLstFormat::object_line_test_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("object");
    QTest::newRow("written form") << " 00 42 44.3  : +41 16 09   ; 2000.0 # M 31" << true;
    QTest::newRow("no leading blank") << "12 34 56 ; +45 00 00" << true;
    QTest::newRow("tabs") << "\t12\t34\t56 : 1 2 3" << true;
    QTest::newRow("no separators") << "12 34 56 +45 00 00" << true;
    QTest::newRow("only two groups") << "12 34 : +45 00 00" << false;
    QTest::newRow("colons inside R.A.") << "12:34:56 : +45 00 00" << false;
    QTest::newRow("starts with a sign") << "+12 34 56 : 1 2 3" << false;
    QTest::newRow("starts with a letter") << "a12 34 56 : 1 2 3" << false;
    QTest::newRow("comment") << "# 12 34 56 : 1 2 3" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    // The rule looks at the start of the line: "1 2 3" already matches and ".5" is left over. In
    // the next row the second group is "2", and the ".5" after it stands where a blank is
    // required, so the match fails.
    QTest::newRow("fraction follows the seconds") << "1 2 3.5" << true;
    QTest::newRow("fraction in minutes") << "1 2.5 3" << false;
    // The two bytes are one Arabic-Indic digit. A Unicode digit test such as QChar::isDigit would
    // accept it, so this row holds the check to 0 to 9.
    QTest::newRow("non-ASCII digits are no digits") << QString::fromUtf8("\xd9\xa1 2 3 : 1 2 3") << false;
}

void TestLstFormat::object_line_test()
{
    // The expected value is compared twice, with the function and with a regular expression. A
    // wrong expectation in the table therefore fails as well, and the function cannot drift from
    // the pattern unnoticed on these rows.
    QFETCH(QString, line);
    QFETCH(bool, object);
    QCOMPARE(is_object_line(line), object);
    // The rule as the format states it.
    QCOMPARE(QRegExp(QStringLiteral("^\\s*[0-9]+\\s+[0-9]+\\s+[0-9]+")).indexIn(line) == 0, object);
}

void TestLstFormat::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("epoch");
    // With two parts the missing fields get defaults, "Unknown" and "2000.0". The next two rows
    // show how a third part is told apart: after '#' it is the name and the epoch keeps its
    // default, after ';' it is the epoch and the name keeps its default.
    QTest::newRow("two parts") << "12 34 56 : +45 00 00" << true << "Unknown" << "12:34:56" << "+45:00:00" << "2000.0";
    QTest::newRow("three parts with a '#'") << "12 34 56 : +45 00 00 # Vega" << true << "Vega" << "12:34:56" << "+45:00:00" << "2000.0";
    QTest::newRow("three parts, epoch") << "12 34 56 : +45 00 00 ; 1950.0" << true << "Unknown" << "12:34:56" << "+45:00:00" << "1950.0";
    QTest::newRow("written form") << " 00 42 44.3  : +41 16 09   ; 2000.0 # M 31" << true << "M 31" << "00:42:44.3" << "+41:16:09" << "2000.0";
    QTest::newRow("long fields") << " 1 59 36.123 : -05 30 00.25 ; 1950.0 # HD 12345" << true << "HD 12345" << "1:59:36.123" << "-05:30:00.25" << "1950.0";
    // The first '#' ends the search for separators in the name, so the ':', ';' and second '#'
    // behind it stay part of "a:b;c#d".
    QTest::newRow("name keeps its separators") << "1 2 3 : 4 5 6 ; 2000 # a:b;c#d" << true << "a:b;c#d" << "1:2:3" << "4:5:6" << "2000";
    QTest::newRow("no epoch, name with a colon") << "1 2 3 : 4 5 6 # a:b" << true << "a:b" << "1:2:3" << "4:5:6" << "a";
    QTest::newRow("four parts, no '#'") << "1 2 3 : 4 5 6 ; 2000 ; Deneb" << true << "Deneb" << "1:2:3" << "4:5:6" << "2000";
    // Without a '#' the last part is the name and the third is still the epoch, so "x" between
    // them is dropped.
    QTest::newRow("five parts, no '#': the last") << "1 2 3 : 4 5 6 ; 2000 ; x ; Rigel " << true << "Rigel" << "1:2:3" << "4:5:6" << "2000";
    QTest::newRow("name simplified") << "1 2 3 : 4 5 6 ; 2000 #   Big   Dipper  " << true << "Big Dipper" << "1:2:3" << "4:5:6" << "2000";
    // A '#' with nothing behind it gives an empty name, not "Unknown"; the default stands for a
    // line that has no name part.
    QTest::newRow("empty name") << "1 2 3 : 4 5 6 ; 2000 # " << true << "" << "1:2:3" << "4:5:6" << "2000";
    QTest::newRow("date epoch") << "1 2 3 : 4 5 6 ; 15-Mar-2021 # x" << true << "x" << "1:2:3" << "4:5:6" << "2021.2";
    QTest::newRow("blanks collapse in coordinates") << "  1   2   3  :  -4  5  6 " << true << "Unknown" << "1:2:3" << "-4:5:6" << "2000.0";
    // This text counts as an object line in the table further up, yet it is no target here,
    // because without a separator the declination cannot be told from the right ascension. Lines
    // that are no target leave the other fields empty instead of filling in defaults.
    QTest::newRow("one part") << "12 34 56 +45 00 00" << false << "" << "" << "" << "";
    QTest::newRow("comment") << "# 12 34 56 : 1 2 3" << false << "" << "" << "" << "";
    QTest::newRow("empty") << "" << false << "" << "" << "" << "";
}

void TestLstFormat::parse()
{
    QFETCH(QString, line);
    QFETCH(bool, target);
    QFETCH(QString, name);
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, epoch);
    const ZOR_lst_entry entry = parse_lst_line(line);
    QCOMPARE(entry.target, target);
    QCOMPARE(entry.name, name);
    QCOMPARE(entry.ra, ra);
    QCOMPARE(entry.dec, dec);
    QCOMPARE(entry.epoch, epoch);
}

void TestLstFormat::date_epochs_data()
{
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("year");
    // 15 March is day 74 of 365, about 0.2 of the year, hence 2021.2.
    QTest::newRow("mid March") << "15-Mar-2021" << "2021.2";
    QTest::newRow("new year's day") << "1-Jan-2000" << "2000.0";
    // Rounding to one decimal may carry into the next year: 364 of 365 days gives 2023.997, which
    // is written as 2024.0.
    QTest::newRow("new year's eve") << "31-Dec-2023" << "2024.0";
    QTest::newRow("leap day") << "29-Feb-2024" << "2024.2";
    // A further part after a second '-' is ignored, while a letter attached to the year, as in
    // "2021x" below, stops the conversion and returns the text unchanged.
    QTest::newRow("more after the year") << "15-Mar-2021-x" << "2021.2";
    QTest::newRow("plain number") << "1950.0" << "1950.0";
    QTest::newRow("upper-case month: kept as written") << "15-MAR-2021" << "15-MAR-2021";
    QTest::newRow("no such day: kept as written") << "31-Feb-2021" << "31-Feb-2021";
    QTest::newRow("year not a number: kept as written") << "15-Mar-2021x" << "15-Mar-2021x";
    QTest::newRow("not a date") << "J2000" << "J2000";
    QTest::newRow("digits missing") << "-Mar-2021" << "-Mar-2021";
}

void TestLstFormat::date_epochs()
{
    QFETCH(QString, epoch);
    QFETCH(QString, year);
    QCOMPARE(epoch_from_date(epoch), year);
}

void TestLstFormat::describes_object_test_data()
{
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<bool>("object");
    QTest::newRow("ordinary") << "5:00:00" << "+45:00:00" << true;
    // Several signs in a row are accepted in the declination as long as a digit follows. "+-"
    // further down has the two characters needed but no digit, and is refused.
    QTest::newRow("sign runs in Decl.") << "12:30:00" << "+-7:00" << true;
    QTest::newRow("double minus") << "5:00:00" << "--5:00:00" << true;
    QTest::newRow("one-character R.A.") << "5" << "+45:00:00" << false;
    // Stricter than the line check, which allows leading blanks: here the first character of the
    // right ascension must itself be a digit.
    QTest::newRow("R.A. starts with a blank") << " 5:00" << "+45" << false;
    QTest::newRow("R.A. starts with a sign") << "+5:00" << "+45" << false;
    QTest::newRow("R.A. starts with a letter") << "a5:00" << "+45" << false;
    QTest::newRow("one-character Decl.") << "5:00:00" << "4" << false;
    QTest::newRow("Decl. of signs only") << "5:00:00" << "+-" << false;
    QTest::newRow("empty Decl.") << "5:00:00" << "" << false;
    QTest::newRow("two digits") << "12" << "45" << true;
}

void TestLstFormat::describes_object_test()
{
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(bool, object);
    QCOMPARE(describes_object(ra, dec), object);
}

void TestLstFormat::written_lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("line");
    // Coordinates are padded to 11 characters and the epoch to 6, so that the separators line up.
    // "00 42 44.3" has 10 characters, which gives one blank of padding and one before the ':'.
    QTest::newRow("M 31") << "M 31" << "00:42:44.3" << "+41:16:09" << "2000.0" << " 00 42 44.3  : +41 16 09   ; 2000.0 # M 31";
    QTest::newRow("NGC 7331") << "NGC 7331" << "22:37:04.1" << "+34:24:56" << "2000.0" << " 22 37 04.1  : +34 24 56   ; 2000.0 # NGC 7331";
    // Padding never cuts a value. "1 59 36.123" fills its 11 characters exactly, while "-05 30
    // 00.25" has 12 and pushes the ';' one column to the right.
    QTest::newRow("long fields shift the line") << "HD 12345" << "1:59:36.123" << "-05:30:00.25" << "1950.0" << " 1 59 36.123 : -05 30 00.25 ; 1950.0 # HD 12345";
    QTest::newRow("empty name") << "" << "1:2:3" << "4:5:6" << "2000" << " 1 2 3       : 4 5 6       ; 2000   # ";
    // Chained QString::arg calls would replace a "%1" that came in with an earlier value. The row
    // requires such text to come out as it went in.
    QTest::newRow("percent signs stay") << "%1 %2" << "1:2:3%1" << "4:5:6" << "%3" << " 1 2 3%1     : 4 5 6       ; %3     # %1 %2";
}

void TestLstFormat::written_lines()
{
    QFETCH(QString, name);
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, epoch);
    QFETCH(QString, line);
    QCOMPARE(object_line_text(name, ra, dec, epoch), line);
    QCOMPARE(comment_line_text(name), QStringLiteral("# ") + name);
}

void TestLstFormat::written_lines_read_back_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ra");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("read_epoch");
    QTest::newRow("plain") << "M 31" << "00:42:44.3" << "+41:16:09" << "2000.0" << "2000.0";
    QTest::newRow("negative") << "HD 12345" << "1:59:36.123" << "-05:30:00.25" << "1950.0" << "1950.0";
    // A date does not survive the round trip as text, so the epoch has a separate expected column;
    // the other fields must come back equal to what was written.
    QTest::newRow("date epoch becomes a year") << "x" << "1:2:3" << "4:5:6" << "15-Mar-2021" << "2021.2";
}

void TestLstFormat::written_lines_read_back()
{
    QFETCH(QString, name);
    QFETCH(QString, ra);
    QFETCH(QString, dec);
    QFETCH(QString, epoch);
    QFETCH(QString, read_epoch);
    const ZOR_lst_entry entry = parse_lst_line(object_line_text(name, ra, dec, epoch));
    // Checked first, since a line that is no target has empty fields and the comparisons below
    // would then report a misleading difference.
    QVERIFY(entry.target);
    QCOMPARE(entry.name, name);
    QCOMPARE(entry.ra, ra);
    QCOMPARE(entry.dec, dec);
    QCOMPARE(entry.epoch, read_epoch);
}

void TestLstFormat::save_place_data()
{
    QTest::addColumn<QString>("last_file");
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QString>("proposed");
    const QString sample = QStringLiteral("/usr/share/doc/zor-obj-list/examples/bright_stars.lst");
    // A writable folder of the last file wins, even though the documents folder could be written
    // too.
    QTest::newRow("own folder") << "/home/obs/tonight.lst" << QStringList{"/home/obs", "/home/obs/Documents"}
                                << "/home/obs/tonight.lst";
    // The sample's folder is not in the writable list, so the file name moves to the first
    // writable fallback. Without a documents folder, as in the next row, that is the home folder.
    QTest::newRow("sample from the documentation")
        << sample << QStringList{"/home/obs", "/home/obs/Documents"} << "/home/obs/Documents/bright_stars.lst";
    QTest::newRow("sample, on an account without documents folder")
        << sample << QStringList{"/home/obs"} << "/home/obs/bright_stars.lst";
    // With nowhere to write, the original path is proposed unchanged instead of an empty one.
    QTest::newRow("no folder writable") << sample << QStringList() << sample;
    QTest::newRow("nothing read or saved yet") << "" << QStringList{"/home/obs"} << "";
}

void TestLstFormat::save_place()
{
    QFETCH(QString, last_file);
    QFETCH(QStringList, writable);
    QFETCH(QString, proposed);
    // The order of the fallback folders is their priority, documents before home. The lambda
    // answers from the row's list, so the result does not depend on the folders of the machine
    // running the test. It compares plain strings, so a folder passed with a trailing slash would
    // not be found.
    const QString path = proposed_save_path(last_file, {QStringLiteral("/home/obs/Documents"), QStringLiteral("/home/obs")},
                                            [&](const QString &folder) { return writable.contains(folder); });
    QCOMPARE(path, proposed);
}

// A fresh account has a home but no documents folder yet.
void TestLstFormat::writable_folders()
{
    QTemporaryDir home;
    QVERIFY(writable_folder(home.path()));
    // The temporary home is new and nothing has created this folder, so a path that could be
    // created still does not count as writable.
    QVERIFY(!writable_folder(QDir(home.path()).filePath(QStringLiteral("Documents"))));
    const QString file = QDir(home.path()).filePath(QStringLiteral("a.lst"));
    QVERIFY(save_bytes(file, "x\n", nullptr));
    // An existing file that was just written is refused as well, because the path must name a
    // folder.
    QVERIFY(!writable_folder(file));

    // The save dialog's proposal on that fresh account, for a list whose
    // folder cannot be written (here: no longer exists).
    const QByteArray home_before = qgetenv("HOME");
    // QStandardPaths takes the home folder from HOME on Unix, so this points the lookup at the
    // temporary directory.
    qputenv("HOME", home.path().toLocal8Bit());
    const QString proposed = proposed_save_path(
        QStringLiteral("/no/such/folder/bright_stars.lst"),
        {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
         QStandardPaths::writableLocation(QStandardPaths::HomeLocation)},
        writable_folder);
    // Put back before the checks, because a failing QCOMPARE or QVERIFY returns from the function
    // at once and later tests would run with the temporary HOME.
    qputenv("HOME", home_before);
    QCOMPARE(proposed, QDir(home.path()).filePath(QStringLiteral("bright_stars.lst")));
    // Saving for real shows that the folder check and the save agree on what can be written.
    QVERIFY(save_bytes(proposed, "x\n", nullptr));
}

// No application object is created, so code tested here must not rely on one or on an event loop.
QTEST_APPLESS_MAIN(TestLstFormat)
#include "test_lst_format.moc"

void TestLstFormat::text_lines_as_read_line_data()
{
    // There is no column for the expected lines; the test gets them from QTextStream for the same
    // bytes.
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one line, no line end") << QByteArray("12 34 56 : 1 2 3");
    QTest::newRow("one line end only") << QByteArray("\n");
    // A line end closes a line and does not open another: this file has two lines, "a" and "b",
    // and the single "\n" above has one empty line.
    QTest::newRow("final line end") << QByteArray("a\nb\n");
    QTest::newRow("empty lines between") << QByteArray("a\n\n\nb");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nc");
    QTest::newRow("lone CR inside") << QByteArray("a\rb\nc");
    QTest::newRow("CR at the very end") << QByteArray("a\nb\r");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf# \xd0\x9c\xd0\xb8\xd1\x80\n12 34 56 : 1 2 3\n");
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The literal is split after the byte order mark because "a" is a hex digit and would be taken
    // into the escape.
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xff\xfe" "a\0\n\0\x1f\x04\n\0", 10);
    QTest::newRow("invalid UTF-8") << QByteArray("a\xff\xfe b\n\xc3\n");
    QTest::newRow("blanks kept") << QByteArray("  a  \n\t\n");
    // The literals are also split before "2" and "3", since a digit directly after \0 would be
    // read as part of an octal escape.
    QTest::newRow("UTF-16 with CR LF") << QByteArray("\xff\xfe" "1\0" "2\0\r\0\n\0" "3\0", 12);
    QTest::newRow("UTF-16 big endian with CR LF") << QByteArray("\xfe\xff" "\0a\0\r\0\n\0b", 10);
    // U+010D and U+200D hold a 0x0D byte in UTF-16.
    QTest::newRow("UTF-16 characters holding 0x0D") << QByteArray("\xff\xfe\x0d\x01\x0d\x20\n\0x\0", 10);
    QTest::newRow("CR before a BOM") << QByteArray("\r\xef\xbb\xbf" "a\n");
    // The incomplete characters stand directly before the line ends, so decoding them must not
    // swallow the CR or LF that follows.
    QTest::newRow("CR inside invalid UTF-8") << QByteArray("a\xc3\r\nb\xe2\x82\r\n");
    QTest::newRow("cut inside a character") << QByteArray("a\nb\xe2\x82");
    QTest::newRow("only a cut character") << QByteArray("\xd0");
    QTest::newRow("only a BOM") << QByteArray("\xef\xbb\xbf");
    QTest::newRow("only a UTF-16 BOM") << QByteArray("\xff\xfe");
    QTest::newRow("lone CR at the end") << QByteArray("a\r");
    QTest::newRow("lone CR alone") << QByteArray("\r");
    QTest::newRow("line feed, then a CR") << QByteArray("a\n\r");
    QTest::newRow("two CR at the end") << QByteArray("a\r\r");
}

// A file is read whole and split; the lines must be those that reading it
// line by line gives. Line ends are the stream's to find, after decoding.
void TestLstFormat::text_lines_as_read_line()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    QFile written(dir.filePath(QStringLiteral("lines.lst")));
    // Opened without the Text flag, here and for reading below, so that no layer translates line
    // ends and the CR bytes reach the stream as given.
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(file);
    // Closing flushes the buffer; otherwise the second QFile could see an empty or partial file.
    written.close();

    QFile by_line(written.fileName());
    QVERIFY(by_line.open(QIODevice::ReadOnly));
    QTextStream line_stream(&by_line);
    QStringList expected;
    // The end is tested before each read, so an empty file gives an empty list and not one empty
    // line.
    while (!line_stream.atEnd())
        expected << line_stream.readLine();

    // The decoded text needs a name of its own: the QStringView items in the loop do not own their
    // characters, and toString copies them for the comparison.
    const QString text = decoded_text(file);
    QStringList lines;
    // The second argument is the size in bytes, not in characters. For the first UTF-16 row it is
    // 10, while the text has four characters besides the byte order mark.
    for (const QStringView line : text_lines(text, file.size()))
        lines << line.toString();
    QCOMPARE(lines, expected);
}
