-- Captions and tooltips of the data-entry frame and the code value dialog.
-- An upgrade refreshes the texts and leaves the other columns as the plant set them.
-- Frame of the data-entry screens.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ADATLAP', 'KILEPES', 'C', 'Kilépés', 'Az ablak bezárása, az adatok nem módosulnak', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ADATLAP', 'UJELEM', 'C', 'Új', 'Új elem felvitele a listába', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ADATLAP', 'MODOSIT', 'C', 'Módosít', 'A listában kiválasztott elem módosítása', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- Code value dialog.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmKodAdat', 'KODELEM', 'C', 'Kódérték', 'A rendszer kódolt fogalmainak egy eleme', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmKodAdat', 'KODTIP', 'C', 'Kódtípus', 'A kódlista, amelyhez az érték tartozik', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmKodAdat', 'KODERT', 'C', 'Kód', 'Az érték, amelyet az adatok tárolnak', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmKodAdat', 'KODENEV', 'C', 'Megnevezés', 'Az érték neve, ahogy a listák mutatják', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
