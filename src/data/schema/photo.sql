/*
  Teknik Servis - photo database (Firebird 3, dialect 3, charset UTF8).

  A separate database next to the main one, reached through its own
  connection. Applied to an existing, empty database:
    isql-fb -q -user SYSDBA -password masterkey -i photo.sql /path/teknik-servis-foto.fdb

  DOSYA holds one stored file per row; P_DOSYA is the only way in.
*/

CREATE SEQUENCE DOSYA_ID_GEN;

CREATE TABLE DOSYA (
  ID                INTEGER NOT NULL PRIMARY KEY,
  DOSYA_TUR_ID      BIGINT,                    -- kind of file
  DOSYA             BLOB SUB_TYPE BINARY,      -- file contents
  AD                VARCHAR(60),               -- file name
  BOYUT             INTEGER,                   -- size in bytes
  UZANTI            VARCHAR(10),               -- extension
  ISLEM_ID          INTEGER,                   -- ID of the record the file belongs to
  KAYIT_TARIHI      TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IX_DOSYA_ISLEM_ID ON DOSYA (ISLEM_ID);

COMMIT;

SET TERM ^ ;

CREATE TRIGGER DOSYA_BI FOR DOSYA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(DOSYA_ID_GEN, 1);
END^

/* Stores one file. */
CREATE PROCEDURE P_DOSYA (
  PDOSYA_TUR_ID     BIGINT,
  PDOSYA            BLOB SUB_TYPE BINARY,
  PAD               VARCHAR(60),
  PBOYUT            INTEGER,
  PUZANTI           VARCHAR(10),
  PISLEM_ID         INTEGER
)
AS
BEGIN
  INSERT INTO DOSYA (DOSYA_TUR_ID, DOSYA, AD, BOYUT, UZANTI, ISLEM_ID)
  VALUES (:PDOSYA_TUR_ID, :PDOSYA, :PAD, :PBOYUT, :PUZANTI, :PISLEM_ID);
END^

SET TERM ; ^

COMMIT;
