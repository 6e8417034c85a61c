#pragma once

#include <QString>

namespace ado {

// The SQL dialects the component meets; they differ in how a new key is read back.
enum class Dialect { SQLite, PostgreSQL, SqlServer };

// A parsed database URL:
//   sqlite:///absolute/path.db   sqlite:relative/path.db   sqlite::memory:
//   postgresql://user:password@host:port/database
//   odbc:<ODBC connection string>
struct DatabaseUrl {
    Dialect dialect = Dialect::SQLite;
    QString driver;       // Qt SQL driver name
    QString databaseName; // file, database or ODBC connection string
    QString host;
    int port = -1;
    QString user;
    QString password;

    // Throws vb::AutomationError for a URL of no known form.
    static DatabaseUrl parse(const QString& url);
};

} // namespace ado
