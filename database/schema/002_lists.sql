-- The reports each query screen offers in its report chooser. CSOP is the
-- report group (a screen id), LISTAKOD the report file without its extension
-- (Rep001 ...), NEV the name the chooser shows, SORREND its place in the list.
-- Kept apart from the code values: the chooser needs an order of its own, and
-- office staff, who edit code values, must not change what prints.
CREATE TABLE IF NOT EXISTS LISTA (
  CSOP VARCHAR(10) NOT NULL,
  LISTAKOD VARCHAR(10) NOT NULL,
  NEV VARCHAR(60),
  SORREND SMALLINT NOT NULL DEFAULT 0,
  PRIMARY KEY (CSOP, LISTAKOD)
);
