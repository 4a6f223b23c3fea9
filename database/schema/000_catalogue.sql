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
-- The install step rewrites this table after TRUNCATE, in (ObjectId, Seq)
-- order, so every plan of the catalogue query returns declaration order.
CREATE TABLE IF NOT EXISTS MSysQueries (
  ObjectId INTEGER NOT NULL REFERENCES MSysObjects(Id) ON DELETE CASCADE,
  Attribute INTEGER NOT NULL,
  Seq INTEGER NOT NULL,
  Name1 VARCHAR(64),
  Flag INTEGER,
  PRIMARY KEY (ObjectId, Attribute, Seq)
);
CREATE TABLE IF NOT EXISTS ZVVERSION (
  VERSION INTEGER NOT NULL
);
@both
