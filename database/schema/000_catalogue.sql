-- Query catalogue: stored queries with their SQL text and declared parameters.
-- Rows with Attribute 2 are the parameters, in declaration order (Seq).
@sqlite
CREATE TABLE IF NOT EXISTS MSysObjects (
  Id INTEGER PRIMARY KEY,
  Name TEXT NOT NULL UNIQUE,
  Type INTEGER NOT NULL DEFAULT 5,
  SqlText TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS MSysQueries (
  ObjectId INTEGER NOT NULL REFERENCES MSysObjects(Id) ON DELETE CASCADE,
  Attribute INTEGER NOT NULL,
  Seq INTEGER NOT NULL,
  Name1 TEXT,
  Flag INTEGER,
  PRIMARY KEY (ObjectId, Attribute, Seq)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ZVVERSION (
  VERSION INTEGER NOT NULL
);
@postgresql
CREATE TABLE IF NOT EXISTS MSysObjects (
  Id INTEGER PRIMARY KEY,
  Name VARCHAR(64) NOT NULL UNIQUE,
  Type INTEGER NOT NULL DEFAULT 5,
  SqlText TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS MSysQueryRows (
  ObjectId INTEGER NOT NULL REFERENCES MSysObjects(Id) ON DELETE CASCADE,
  Attribute INTEGER NOT NULL,
  Seq INTEGER NOT NULL,
  Name1 VARCHAR(64),
  Flag INTEGER,
  PRIMARY KEY (ObjectId, Attribute, Seq)
);
-- The ordered view keeps the declaration order for the catalogue query's join.
CREATE OR REPLACE VIEW MSysQueries AS
  SELECT ObjectId, Attribute, Seq, Name1, Flag FROM MSysQueryRows ORDER BY ObjectId, Attribute, Seq;
CREATE TABLE IF NOT EXISTS ZVVERSION (
  VERSION INTEGER NOT NULL
);
@both
