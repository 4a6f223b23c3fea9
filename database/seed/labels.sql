-- Captions (TARTALOM) and tooltips (MAGYARAZAT) by control tag. An upgrade
-- refreshes the texts and leaves the other columns as the plant set them.
-- Buttons shared by the dialogs.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ALTALANOS', 'RENDBEN', 'C', 'Rendben', 'A megadott adatok elfogadása', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('ALTALANOS', 'MEGSEM', 'C', 'Mégsem', 'Az ablak bezárása a változtatások elvetésével', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- Login dialog.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmLogin', 'USER', 'C', 'Felhasználó', 'Az adatbázis-felhasználó bejelentkező neve', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmLogin', 'JELSZO', 'C', 'Jelszó', 'A felhasználó jelszava', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- Menu screen.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMenu', 'MENUFEJ', 'C', 'Funkciók', 'A kívánt funkció dupla kattintással nyitható meg', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMenu', 'PANEL1', 'C', 'Fejlesztő', 'A rendszer fejlesztőjének elérhetősége', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMenu', 'PANEL2', 'C', 'Üzemeltető', 'A rendszer változata és üzemeltetőjének adatai', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMenu', 'RNEV', 'C', 'Raroruzed Zaveduve', 'Raroruzed Zaveduve Rendszer', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMenu', 'LOGO', 'C', 'Logó', 'A rendszer fejlesztőjének logója', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
