-- View chooser of the query screens. Its buttons use the shared RENDBEN and
-- MEGSEM labels.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmNezetek', 'NEZETDIAL', 'C', 'Válassza ki a lekérdezés nézetét!', 'A lekérdezés mentett nézetei közül választhat', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmNezetek', 'NEZPANEL', 'C', 'Nézetek', 'Dupla kattintás a nézeten: a nézet kiválasztása', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
