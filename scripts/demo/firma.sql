-- The demo's company database: the report-server tables, a sales table, one report definition and one
-- job that is due (its due time lies in the past), so that the pass exports it into "Raporty" and mails
-- it: to the manager always, to the board only when the total exceeds the report's send condition.
CREATE DOMAIN T_ID64 AS BIGINT;
CREATE TABLE WERSJA (
  ID_WERSJA INTEGER NOT NULL,
  NRWERSJI INTEGER,
  CONSTRAINT PK_WERSJA PRIMARY KEY (ID_WERSJA)
);
CREATE TABLE RAPORTRB (
  ID_RAPORTRB INTEGER NOT NULL,
  NAZWA VARCHAR(100) NOT NULL,
  TEMPLATE BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_RAPORTRB PRIMARY KEY (ID_RAPORTRB)
);
CREATE TABLE SERWERRB (
  ID_SERWERRB INTEGER NOT NULL,
  ID_RAPORTRB INTEGER NOT NULL,
  ID_PROCDEF INTEGER,
  NAZWA VARCHAR(100),
  AKTYWNY SMALLINT,
  DATANASTWYK TIMESTAMP,
  DATAWYKONANIA TIMESTAMP,
  WARUNKIWE BLOB SUB_TYPE TEXT,
  WARUNKIWEPROCDEF VARCHAR(1000),
  POLAEDYTOWALNE BLOB SUB_TYPE TEXT,
  WYSLIJUWAGI SMALLINT,
  UWAGI BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_SERWERRB PRIMARY KEY (ID_SERWERRB)
);
CREATE TABLE SERWERRBUZYT (
  ID_SERWERRBUZYT INTEGER NOT NULL,
  ID_SERWERRB INTEGER NOT NULL,
  ID_UZYTKOWNIK INTEGER,
  ID_OSOBAKONTRAH INTEGER,
  EMAIL VARCHAR(100),
  WARUNKOWY SMALLINT,
  CONSTRAINT PK_SERWERRBUZYT PRIMARY KEY (ID_SERWERRBUZYT)
);
CREATE TABLE PROCDEF (
  ID_PROCDEF INTEGER NOT NULL,
  KOD VARCHAR(27),
  NAZWADB VARCHAR(31),
  RODZAJ SMALLINT,
  TRESCPROC BLOB SUB_TYPE TEXT,
  USERTRESCPROC BLOB SUB_TYPE TEXT,
  PLUGINSTYPE INTEGER,
  PLUGINS_B VARCHAR(100),
  PLUGINS_A VARCHAR(100),
  CONSTRAINT PK_PROCDEF PRIMARY KEY (ID_PROCDEF)
);
CREATE TABLE PROCDEFPARAM (
  ID_PROCDEFPARAM INTEGER NOT NULL,
  ID_PROCDEF INTEGER NOT NULL,
  NAZWA VARCHAR(31),
  TYTUL VARCHAR(100),
  OPISTYP VARCHAR(40),
  ROZMIAR VARCHAR(10),
  TYP SMALLINT,
  RODZAJ SMALLINT,
  WYMAGANY SMALLINT,
  PYTAJOWARTOSC SMALLINT,
  KLU_ID_PROCDEFPARAMOPCJONALNE INTEGER,
  CONSTRAINT PK_PROCDEFPARAM PRIMARY KEY (ID_PROCDEFPARAM)
);
CREATE GENERATOR GEN_RAPORTRB;
CREATE GENERATOR GEN_SERWERRB;
CREATE GENERATOR GEN_SERWERRBUZYT;
CREATE GENERATOR GEN_PROCDEF;
CREATE GENERATOR GEN_PROCDEFPARAM;
CREATE GENERATOR GEN_ZESTPROC_TABLE;
CREATE GENERATOR GEN_ZESTPROC_WIERSZ;
CREATE TABLE SPRZEDAZ (
  ID INTEGER NOT NULL,
  KLIENT VARCHAR(60),
  MIASTO VARCHAR(40),
  KWOTA NUMERIC(18,2),
  CONSTRAINT PK_SPRZEDAZ PRIMARY KEY (ID)
);
INSERT INTO WERSJA (ID_WERSJA, NRWERSJI) VALUES (1, 336);
INSERT INTO SPRZEDAZ (ID, KLIENT, MIASTO, KWOTA) VALUES (1, 'Jan Kowalski', 'Łódź', 1250.50);
INSERT INTO SPRZEDAZ (ID, KLIENT, MIASTO, KWOTA) VALUES (2, 'Anna Żółkiewska', 'Kraków', 830.00);
INSERT INTO SPRZEDAZ (ID, KLIENT, MIASTO, KWOTA) VALUES (3, 'Piotr Nowak', 'Łódź', 412.25);
INSERT INTO SPRZEDAZ (ID, KLIENT, MIASTO, KWOTA) VALUES (4, 'Ewa Wiśniewska', 'Gdańsk', 2010.00);
INSERT INTO RAPORTRB (ID_RAPORTRB, NAZWA, TEMPLATE) VALUES (1, 'Sprzedaz.2024', '<?xml version="1.0" encoding="UTF-8"?>
<report name="Sprzedaz.2024">
  <page width="210" height="297" left="15" top="15" right="15" bottom="15"/>
  <sendCondition>Sum(KWOTA) &gt; 1000</sendCondition>
  <dataSets>
    <dataSet name="Dane"><sql>SELECT S.ID, S.KLIENT, S.MIASTO, S.KWOTA FROM SPRZEDAZ S WHERE 1 = 1 /*AUTOSEARCH*/ ORDER BY S.MIASTO, S.ID</sql></dataSet>
  </dataSets>
  <autoSearch><field dataSet="Dane" table="S" field="MIASTO" label="Miasto" operator="soInList"/></autoSearch>
  <bands>
    <band kind="title" height="12"><label left="0" top="0" width="180" height="10" size="14" bold="true">Sprzedaż według miast</label></band>
    <band kind="groupHeader" field="MIASTO" height="7"><field left="0" top="0" width="100" height="6" field="MIASTO" bold="true"/></band>
    <band kind="detail" height="6">
      <field left="5" top="0" width="90" height="6" field="KLIENT"/>
      <field left="120" top="0" width="40" height="6" field="KWOTA" format="#,##0.00" align="right"/>
    </band>
    <band kind="groupFooter" field="MIASTO" height="8"><expression left="5" top="0" width="155" height="6" align="right">''Razem: '' &amp; FormatFloat(''#,##0.00'', Sum(KWOTA))</expression></band>
    <band kind="summary" height="16"><memo name="UWAGI" left="0" top="2" width="180" height="12" editable="true">Brak uwag</memo></band>
  </bands>
</report>');
INSERT INTO SERWERRB (ID_SERWERRB, ID_RAPORTRB, ID_PROCDEF, NAZWA, AKTYWNY, DATANASTWYK, WARUNKIWE, POLAEDYTOWALNE,
  WYSLIJUWAGI, UWAGI)
  VALUES (1, 1, 0, 'Sprzedaż w Łodzi i Gdańsku', 1, '2024-01-01 06:00:00', 'S.MIASTO in Łódź;Gdańsk', '[UWAGI]
Zestawienie przygotował serwer raportów.', 1, 'Dzień dobry,
w załączniku sprzedaż w Łodzi i Gdańsku.');
INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (1, 1, 'kierownik@example.com', 0);
INSERT INTO SERWERRBUZYT (ID_SERWERRBUZYT, ID_SERWERRB, EMAIL, WARUNKOWY) VALUES (2, 1, 'zarzad@example.com', 1);
COMMIT;
