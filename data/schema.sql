-- The logbook database of Murvex, schema version 2.07.
--
-- Conventions of the database layer (platform/db):
--  * counters are INTEGER PRIMARY KEY AUTOINCREMENT (an id is never given out twice);
--  * texts are COLLATE NOCASE, so compares, groups and sorts ignore letter case;
--  * DATE columns hold "yyyy-mm-dd", TIME columns "hh:mm:ss", BOOLEAN columns -1 (True) or 0;
--  * a named index "X" of table "tblY" is the SQLite index "tblY.X";
--  * a text size that the program relies on is a CHECK constraint named "len_<field>".

CREATE TABLE tblLogbuch (
    IndexLogbuch          INTEGER PRIMARY KEY AUTOINCREMENT,
    CallRuft              TEXT COLLATE NOCASE,
    CallSelect            TEXT COLLATE NOCASE,
    CallRuftOp            VARCHAR(50) COLLATE NOCASE
                          CONSTRAINT len_CallRuftOp CHECK (length(CallRuftOp) <= 50),
    CallRuftQth           VARCHAR(50) COLLATE NOCASE
                          CONSTRAINT len_CallRuftQth CHECK (length(CallRuftQth) <= 50),
    QslVia                TEXT COLLATE NOCASE,
    CallVerkehrtMit       TEXT COLLATE NOCASE,
    CallVerkehrtMitSelect VARCHAR(13) COLLATE NOCASE
                          CONSTRAINT len_CallVerkehrtMitSelect
                          CHECK (length(CallVerkehrtMitSelect) <= 13),
    Frequenz              TEXT COLLATE NOCASE,
    Betriebsart           TEXT COLLATE NOCASE,
    Rapport               TEXT COLLATE NOCASE,
    Datum                 DATE,
    Zeit                  TIME,
    Bemerkung1            TEXT COLLATE NOCASE,
    Bemerkung2            TEXT COLLATE NOCASE,
    Dok                   TEXT COLLATE NOCASE,
    Locator               TEXT COLLATE NOCASE,
    CqZone                TEXT COLLATE NOCASE,
    ItuZone               TEXT COLLATE NOCASE,
    QslAb                 TEXT COLLATE NOCASE,
    QslAn                 TEXT COLLATE NOCASE,
    DatumQslAb            DATE,
    DatumQslAn            DATE,
    QslAbNr               INTEGER DEFAULT 0,
    SwlModus              BOOLEAN DEFAULT 0,
    EigenesCall           INTEGER,
    EigenerDok            INTEGER,
    EigenerLocator        INTEGER,
    EigeneStation         INTEGER,
    EigeneAntenne         INTEGER
);
CREATE UNIQUE INDEX "tblLogbuch.PrimaryKey" ON tblLogbuch (IndexLogbuch);
CREATE INDEX "tblLogbuch.DOK" ON tblLogbuch (Dok);
CREATE INDEX "tblLogbuch.CallVerkehrtMit" ON tblLogbuch (CallVerkehrtMit);
CREATE INDEX "tblLogbuch.CallVerkehrtMitSelect" ON tblLogbuch (CallVerkehrtMitSelect);
CREATE INDEX "tblLogbuch.QslAb" ON tblLogbuch (QslAb);
CREATE INDEX "tblLogbuch.CallRuftDatumZeit" ON tblLogbuch (CallRuft, Datum, Zeit);

CREATE TABLE tblDoks (
    Dok           TEXT COLLATE NOCASE,
    Ortskenner    TEXT COLLATE NOCASE,
    IndexDistrikt INTEGER,
    NeverChange   BOOLEAN DEFAULT 0
);
CREATE UNIQUE INDEX "tblDoks.PrimaryKey" ON tblDoks (Dok);
CREATE INDEX "tblDoks.IndexDistrikt" ON tblDoks (IndexDistrikt);

CREATE TABLE tblDistrikte (
    IndexDistrikt  INTEGER,
    DistriktKenner TEXT COLLATE NOCASE,
    Distrikt       TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblDistrikte.PrimaryKey" ON tblDistrikte (IndexDistrikt);

CREATE TABLE tblEigeneCalls (
    IndexEigenesCall INTEGER PRIMARY KEY AUTOINCREMENT,
    EigenesCall      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblEigeneCalls.IndexEigenesCall" ON tblEigeneCalls (IndexEigenesCall);

CREATE TABLE tblEigeneDoks (
    IndexDok INTEGER PRIMARY KEY AUTOINCREMENT,
    Dok      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblEigeneDoks.IndexDok" ON tblEigeneDoks (IndexDok);

CREATE TABLE tblLocator (
    IndexLocator INTEGER PRIMARY KEY AUTOINCREMENT,
    Locator      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblLocator.IndexLocator" ON tblLocator (IndexLocator);

CREATE TABLE tblStationen (
    IndexStation INTEGER PRIMARY KEY AUTOINCREMENT,
    Station      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblStationen.PrimaryKey" ON tblStationen (IndexStation);

CREATE TABLE tblAntennen (
    IndexAntenne INTEGER PRIMARY KEY AUTOINCREMENT,
    Antenne      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblAntennen.PrimaryKey" ON tblAntennen (IndexAntenne);

CREATE TABLE tblFrequenzen (
    Frequenz       TEXT COLLATE NOCASE,
    Band           TEXT COLLATE NOCASE,
    Sortiertfolge  INTEGER
);
CREATE UNIQUE INDEX "tblFrequenzen.Frequenz" ON tblFrequenzen (Frequenz);

CREATE TABLE tblBetriebsarten (
    Betriebsart TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblBetriebsarten.PrimaryKey" ON tblBetriebsarten (Betriebsart);

CREATE TABLE tblZeitraum (
    Sortierfolge TEXT COLLATE NOCASE,
    DatumVon     DATE,
    DatumBis     DATE,
    ZeitraumLang TEXT COLLATE NOCASE,
    ZeitraumKurz TEXT COLLATE NOCASE
);
CREATE INDEX "tblZeitraum.ZeitraumLang" ON tblZeitraum (ZeitraumLang);

CREATE TABLE tblMerkzettel (
    InfoId INTEGER PRIMARY KEY AUTOINCREMENT,
    Info   TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblMerkzettel.InfoId" ON tblMerkzettel (InfoId);

CREATE TABLE tblFrequenzliste (
    InfoId       INTEGER PRIMARY KEY AUTOINCREMENT,
    Station      TEXT COLLATE NOCASE,
    Dienst       TEXT COLLATE NOCASE,
    Betriebsart  TEXT COLLATE NOCASE,
    Modus        TEXT COLLATE NOCASE,
    Kanal        TEXT COLLATE NOCASE,
    Bemerkung    TEXT COLLATE NOCASE,
    Sendungsart  TEXT COLLATE NOCASE,
    Frequenz     DOUBLE
);
CREATE UNIQUE INDEX "tblFrequenzliste.InfoId" ON tblFrequenzliste (InfoId);

CREATE TABLE tblOrganisationen (
    IndexOrganisation INTEGER PRIMARY KEY AUTOINCREMENT,
    Organisation      TEXT COLLATE NOCASE,
    Organisationsname TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblOrganisationen.IndexOrganisation"
    ON tblOrganisationen (IndexOrganisation);

CREATE TABLE tblOrganisationenPunkte (
    IndexLogbuch      INTEGER,
    IndexOrganisation INTEGER,
    Mitgliedsnr       TEXT COLLATE NOCASE,
    Punkte            TEXT COLLATE NOCASE
);
CREATE INDEX "tblOrganisationenPunkte.IndexOrganisation"
    ON tblOrganisationenPunkte (IndexOrganisation);
CREATE INDEX "tblOrganisationenPunkte.IndexLogbuch" ON tblOrganisationenPunkte (IndexLogbuch);

CREATE TABLE tblCallbook (
    Callsign TEXT COLLATE NOCASE,
    QslVia   TEXT COLLATE NOCASE,
    Name     TEXT COLLATE NOCASE,
    Adresse  TEXT COLLATE NOCASE,
    eMail    TEXT COLLATE NOCASE,
    Notizen  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "tblCallbook.PrimaryKey" ON tblCallbook (Callsign);

CREATE TABLE tblTmpQslLabel (
    IndexLogbuch    INTEGER,
    EigenesCall     TEXT COLLATE NOCASE,
    EigeneStation   TEXT COLLATE NOCASE,
    EigeneAntenne   TEXT COLLATE NOCASE,
    Datum           DATE,
    Zeit            TEXT COLLATE NOCASE,
    CallRuft        TEXT COLLATE NOCASE,
    CallVerkehrtMit TEXT COLLATE NOCASE,
    QslVia          TEXT COLLATE NOCASE,
    TxtVia          TEXT COLLATE NOCASE,
    Frequenz        TEXT COLLATE NOCASE,
    Band            TEXT COLLATE NOCASE,
    Betriebsart     TEXT COLLATE NOCASE,
    Rapport         TEXT COLLATE NOCASE,
    Bemerkung1      TEXT COLLATE NOCASE
);
