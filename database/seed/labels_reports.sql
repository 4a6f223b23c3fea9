-- Report chooser. Its buttons use the shared RENDBEN and MEGSEM labels.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmListak', 'LISTADIAL', 'C', 'Nyomtatható listák', 'A képernyő adataiból nyomtatható listák', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmListak', 'LISTAPANEL', 'C', 'Válassza ki a listát', 'A kiválasztott lista dupla kattintással vagy a Rendben gombbal nyomtatható', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
