-- Captions (TARTALOM) and tooltips (MAGYARAZAT) of the change history: the
-- "Változások" button of the frames and its dialog, and of the monthly wage
-- close from the wage query. An upgrade refreshes the texts and leaves the
-- other columns as the plant set them.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ADATLAP', 'VALTOZAS', 'C', 'Változások', 'A tétel változásai: ki, mikor, melyik mezőt mire módosította', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmValtozasok', 'VALTOZASOK', 'C', 'Változások', 'A tétel felvitele, módosításai és törlése, a legújabbal kezdve', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmValtozasok', 'VALTOZASLISTA', 'C', NULL, 'Időpont, felhasználó, művelet, mező, régi és új érték; a legújabb felül', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmValtozasok', 'NINCSVALTOZAS', 'C', 'Ehhez a tételhez nincs rögzített változás.', 'A változásnapló ehhez a tételhez nem tartalmaz sort', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmBerLekerdez', 'BERZARAS', 'C', 'Bérzárás', 'Egy hónap béreinek lezárása vagy a zárás feloldása (rendszergazda)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmBerZaras', 'FRM006b', 'C', 'Bérhónap zárása', 'A lezárt hónap munka regisztrációi nem vehetők fel, nem módosíthatók és nem törölhetők', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmBerZaras', 'BERALLAPOT', 'C', 'Állapot', 'A hónap bérei nyitottak vagy lezártak, és ki zárta le vagy oldotta fel utoljára', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmBerZaras', 'BERLEZAR', 'C', 'Lezárás', 'A választott hónap béreinek lezárása', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmBerZaras', 'BERFELOLD', 'C', 'Feloldás', 'A választott hónap bérzárásának feloldása', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
