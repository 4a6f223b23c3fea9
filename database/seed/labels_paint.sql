-- Captions (TARTALOM) and tooltips (MAGYARAZAT) of the paint consumption analysis,
-- the paint's coverage and the work program proposal. An upgrade refreshes the
-- texts and leaves the other columns as the plant set them.
-- The paint consumption analysis (frm020).
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmFestekLekerdez', 'FRM020', 'C', 'Festékfelhasználás', 'A termékjegyek elméleti festékigénye a kiadott és visszavett festékkel szemben, színenként és havonta', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmFestekLekerdez', 'FFRAL', 'C', 'RAL szám', 'A festék RAL számának részlete, amelyre a lista szűr', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmFestekLekerdez', 'FFEV', 'C', 'Év', 'A termékjegy utolsó munkaregisztrációjának (ennek hiányában utolsó anyagmozgásának) éve', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmFestekLekerdez', 'FFHONAP', 'C', 'Hónap', 'A termékjegy utolsó munkaregisztrációjának (ennek hiányában utolsó anyagmozgásának) hónapja', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmFestekLekerdez', 'GRIDFESTEK', 'C', NULL, 'Elméleti igény: jó darab × elemfelület ÷ a festék fedése; tényleges: a jegyre kiadott festék a visszavét nélkül; F5: frissítés', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- The coverage of a paint on the stock entry screen (frm002b).
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'FEDES', 'C', 'Fedés', 'Hány négyzetmétert fed egy kilogramm festék; új festéknél a típusából ajánlott érték', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'M2KG', 'C', 'm²/kg', 'négyzetméter kilogrammonként', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- The work program proposal (frm016j) and its button on the daily work program.
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaLekerdez', 'JAVASLAT', 'C', 'Javaslat', 'Munkaprogram javaslat a nyitott termékjegyekből: határidőre, színenként csoportosítva', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'FRM016j', 'C', 'Munkaprogram javaslat', 'A nyitott termékjegyek sorrendje: a határidőket tartja, az azonos színeket egymás után teszi', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVNAPONTA', 'C', 'Termékjegy naponta', 'Hány termékjegyet készít el a sor egy munkanapon; ebből számolja, melyik nap készül el egy jegy', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVVALTAS', 'C', 'Színváltás a javaslatban', 'Ahányszor a javasolt sorrendben színt kell váltani a soron', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVHATVALTAS', 'C', 'Határidő szerinti sorrendben', 'Ahányszor a csak határidő szerinti sorrendben kellene színt váltani', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVKESES', 'C', 'Határidőn túl', 'A határidejük után elkészülő termékjegyek száma (a határidő szerinti sorrendben sem kevesebb)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVLISTA', 'C', NULL, 'A javasolt sorrend; vastag betűs, ahol színt vált a sor, piros a határidő, ha utána készül el', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmMunkaJavaslat', 'JAVELFOGAD', 'C', 'Elfogadom', 'A javasolt sorrendben a munkaprogram végére teszi a termékjegyeket', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
